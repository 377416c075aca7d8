#include "main/core/StoredWidgetList.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace kb {

namespace {
QByteArray joined(const QJsonArray& elements) {
    if (elements.isEmpty()) return {};
    return QJsonDocument(elements).toJson(QJsonDocument::Compact).chopped(1).mid(1);
}
}  // namespace

std::optional<StoredWidgetList> StoredWidgetList::decode(const QByteArray& json, size_t opensAtMost) {
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError || !doc.isArray()) return std::nullopt;
    StoredWidgetList list;
    QJsonArray rest;
    QJsonArray failed;
    for (const QJsonValue& element : doc.array()) {
        std::optional<WidgetConfig> config = WidgetConfig::fromJson(element);
        if (!config) list.complete = false;
        if (list.opened.size() < opensAtMost) {
            if (config) list.opened.push_back(std::move(*config));
            else failed.append(element);
            continue;
        }
        rest.append(element);
        list.leftOut += config.has_value();
    }
    list.rest = joined(rest);
    list.failed = joined(failed);
    return list;
}

QByteArray StoredWidgetList::encode(const std::vector<WidgetConfig>& configs) const {
    QByteArray out = WidgetConfig::encodeList(configs);
    if (rest.isEmpty()) return out;
    out.chop(1);
    if (out.size() > 1) out += ',';
    return out + rest + ']';
}

}  // namespace kb
