#pragma once
// A desktop that records the pictures it is asked to set and answers `current` from them,
// installed as the shared desktop picture for its scope.
#include "platform/desktop/DesktopPicture.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace kb::test {

class FakeDesktopPicture final : public DesktopPicture {
public:
    FakeDesktopPicture() { DesktopPicture::setShared(this); }
    ~FakeDesktopPicture() override { DesktopPicture::setShared(nullptr); }
    QString name() const override { return "fake"; }
    QStringList set(const QList<PictureAssignment>& assignments) override {
        QStringList errors;
        for (const PictureAssignment& a : assignments) {
            sets.push_back({a.screen.name, a.path});
            errors << refuse;
            if (refuse.isEmpty()) shown[a.screen.name] = a.path;
        }
        ++calls;
        return errors;
    }
    std::optional<QString> current(const DesktopScreen& screen) override {
        if (!shown.contains(screen.name)) return std::nullopt;
        return shown.value(screen.name);
    }
    bool showsNoPicture() override { return forgot; }

    std::vector<std::pair<QString, QString>> sets;  // screen name, path
    QMap<QString, QString> shown;                   // screen name, path
    QString refuse;  // the error every set answers with, when not empty
    bool forgot = false;  // a new X server's root, which shows no picture
    int calls = 0;
};

}  // namespace kb::test
