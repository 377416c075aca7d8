#pragma once
// The cards of the Settings tab: a group (a capitalised heading over a card of rows) and a row (a
// title with an optional subtitle on the left, one control on the right, a hairline under it).
// Both are containers of real widgets, so the controls in them keep focus and keyboard.
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace kb {

class SettingsGroup : public QWidget {
    Q_OBJECT
public:
    explicit SettingsGroup(const QString& title, QWidget* parent = nullptr);
    // Adds a row (or any widget) at the bottom of the card.
    void addRow(QWidget* row);
    // Puts a row at `index` among the card's rows (a row rebuilt in place).
    void insertRow(int index, QWidget* row);
    int rowIndex(QWidget* row) const;
    QWidget* card() const { return card_; }

private:
    QWidget* card_;
    QVBoxLayout* rows_;
};

class SettingsRow : public QWidget {
    Q_OBJECT
public:
    // `trailing` becomes the row's child (nullptr: no control). Pass `divider` false for the last
    // row of a group.
    SettingsRow(const QString& title, std::optional<QString> subtitle, QWidget* trailing, bool divider = true,
                QWidget* parent = nullptr);
    // Texts read again by refresh(), for rows that show a stored value.
    SettingsRow(std::function<QString()> title, std::function<std::optional<QString>()> subtitle, QWidget* trailing,
                bool divider = true, QWidget* parent = nullptr);
    // Shows the texts as they read now.
    void refresh();
    QString title() const { return title_(); }
    std::optional<QString> subtitle() const { return subtitle_(); }
    QWidget* trailing() const { return trailing_; }
    QWidget* titleBlock() const { return titleBlock_; }
    bool hasDivider() const { return divider_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::function<QString()> title_;
    std::function<std::optional<QString>()> subtitle_;
    QWidget* trailing_;
    QWidget* titleBlock_;
    QWidget* titleLabel_;
    QWidget* subtitleLabel_;
    bool divider_;
};

// The vertical scroll container of the main window's tabs: a scroll area without scroll bars
// (wheel and keys still scroll), or, in a snapshot, the bare content laid out in the frame given.
class MaybeScroll : public QWidget {
    Q_OBJECT
public:
    explicit MaybeScroll(QWidget* content, QWidget* parent = nullptr);
    QWidget* content() const { return content_; }
    // Shows `content` in place of the current one, which goes on a later turn (it may be inside
    // its own event); the scroll position stays where it was, as far as the new content reaches.
    void setContent(QWidget* content);
    // The scroll area in use; nullptr while the content stands bare.
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    bool event(QEvent* e) override;

private:
    void sync();
    QWidget* content_;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* layout_;
};

}  // namespace kb
