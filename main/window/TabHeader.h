#pragma once
// The large title block at the top of every tab: the tab's title in serif, an optional subtitle
// under it (wrapped onto more lines where the width asks), and an optional control at the
// trailing end.
#include <QString>
#include <QWidget>
#include <optional>

namespace kb {

class TabHeader : public QWidget {
    Q_OBJECT
public:
    TabHeader(QString title, std::optional<QString> subtitle, QWidget* trailing = nullptr, QWidget* parent = nullptr);
    void setTexts(QString title, std::optional<QString> subtitle);
    QString title() const { return title_; }
    std::optional<QString> subtitle() const { return subtitle_; }

private:
    QString title_;
    std::optional<QString> subtitle_;
    QWidget* texts_ = nullptr;
};

}  // namespace kb
