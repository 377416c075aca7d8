#pragma once
// Small pieces the Settings tab's groups share: a pill picker in the fixed width its row gives,
// and a row of controls 6 points apart.
#include "main/settings/Controls.h"

#include <QHBoxLayout>
#include <QWidget>
#include <initializer_list>

namespace kb::settingsTab {

template <typename T>
PillPicker* picker(std::function<T()> get, std::function<void(const T&)> set, std::vector<std::pair<T, QString>> options,
                   const QString& name, int width) {
    PillPicker* p = pillPicker<T>(std::move(get), std::move(set), std::move(options), name);
    p->setFixedWidth(width);
    return p;
}

inline QWidget* controls(std::initializer_list<QWidget*> items, int spacing = 6) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(spacing);
    for (QWidget* item : items) h->addWidget(item, 0, Qt::AlignVCenter);
    return w;
}

}  // namespace kb::settingsTab
