#pragma once
// Values that flow down the view tree and that any view may override for its subtree (the
// environment): the text style, the default foreground, and the motion gate.
#include "main/core/base/Fonts.h"
#include "platform/view/Geometry.h"
#include "platform/view/Paint.h"
#include "platform/view/Symbols.h"

#include <optional>

namespace kb::view {

enum class TextCase : unsigned char { none, upper, lower };
using SymbolRenderingMode = Symbols::RenderingMode;

struct Environment {
    Font font = Fonts::system(13, FontWeight::regular, FontDesign::standard);
    Paint foreground = QColor(Qt::black);
    // The palette's colours for symbols' secondary and tertiary layers (a foreground of two or
    // three colours); set and cleared together with the foreground.
    std::optional<QColor> secondaryForeground;
    std::optional<QColor> tertiaryForeground;
    SymbolRenderingMode symbolRenderingMode = SymbolRenderingMode::monochrome;
    std::optional<int> lineLimit;      // nullopt: unlimited
    double minimumScaleFactor = 1;     // 0 < f ≤ 1
    double tracking = 0;               // points added between characters
    bool monospacedDigit = false;      // digits in equal-width cells
    TextCase textCase = TextCase::none;
    std::optional<QColor> strikethrough;
    HAlign multilineAlignment = HAlign::leading;
    bool motionActive = true;          // ambient motion allowed (still frame at t = 0 otherwise)
    // Set by stacks for their direct children, so a spacer knows which way to grow.
    std::optional<Axis> stackAxis;
};

// A partial environment: the fields a modifier sets. Applied outermost first, so the modifier
// nearest a view wins.
struct EnvironmentPatch {
    std::optional<Font> font;
    std::optional<Paint> foreground;
    std::optional<QColor> secondaryForeground;  // with `foreground` only
    std::optional<QColor> tertiaryForeground;   // with `foreground` only
    std::optional<SymbolRenderingMode> symbolRenderingMode;
    std::optional<std::optional<int>> lineLimit;
    std::optional<double> minimumScaleFactor;
    std::optional<double> tracking;
    std::optional<bool> monospacedDigit;
    std::optional<TextCase> textCase;
    std::optional<std::optional<QColor>> strikethrough;
    std::optional<HAlign> multilineAlignment;
    std::optional<bool> motionActive;

    void applyTo(Environment& e) const {
        if (font) e.font = *font;
        if (foreground) {
            e.foreground = *foreground;
            e.secondaryForeground = secondaryForeground;
            e.tertiaryForeground = tertiaryForeground;
        }
        if (symbolRenderingMode) e.symbolRenderingMode = *symbolRenderingMode;
        if (lineLimit) e.lineLimit = *lineLimit;
        if (minimumScaleFactor) e.minimumScaleFactor = *minimumScaleFactor;
        if (tracking) e.tracking = *tracking;
        if (monospacedDigit) e.monospacedDigit = *monospacedDigit;
        if (textCase) e.textCase = *textCase;
        if (strikethrough) e.strikethrough = *strikethrough;
        if (multilineAlignment) e.multilineAlignment = *multilineAlignment;
        if (motionActive) e.motionActive = *motionActive;
    }
    // Adds the fields of an outer modifier that this (inner) patch does not set.
    void addOuter(const EnvironmentPatch& o) {
        auto take = [](auto& mine, const auto& theirs) { if (!mine && theirs) mine = theirs; };
        if (!foreground && o.foreground) {
            foreground = o.foreground;
            secondaryForeground = o.secondaryForeground;
            tertiaryForeground = o.tertiaryForeground;
        }
        take(font, o.font); take(symbolRenderingMode, o.symbolRenderingMode); take(lineLimit, o.lineLimit);
        take(minimumScaleFactor, o.minimumScaleFactor); take(tracking, o.tracking);
        take(monospacedDigit, o.monospacedDigit); take(textCase, o.textCase);
        take(strikethrough, o.strikethrough); take(multilineAlignment, o.multilineAlignment);
        take(motionActive, o.motionActive);
    }
    bool empty() const {
        return !font && !foreground && !symbolRenderingMode && !lineLimit && !minimumScaleFactor && !tracking && !monospacedDigit &&
               !textCase && !strikethrough && !multilineAlignment && !motionActive;
    }
};

}  // namespace kb::view
