#include "main/themes/SavedTheme.h"
#include "main/themes/ThemeStore.h"
#include "platform/Clock.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace kb;

namespace {

SavedWidget widget(WidgetKind kind, Skin skin, double fx = 0.25, double fy = 0.5) {
    return {WidgetConfig(kind, skin, WidgetScale::medium, QPointF(100, 200)), fx, fy};
}

SavedTheme theme(const QString& name, std::vector<SavedWidget> widgets = {}, std::optional<Skin> wallpaper = {}) {
    return SavedTheme::make(name, wallpaper, std::move(widgets));
}

QString storedText(UserDefaults& d) { return d.stringValue(ThemeStore::key).value_or(QString()); }

}  // namespace

TEST(SavedTheme, JsonFormKeysAndRoundTrip) {
    const FixedClock clock(QDateTime::fromMSecsSinceEpoch(978307200000LL + 757382400500LL, Qt::UTC));
    Clock::setShared(&clock);
    SavedTheme t = theme("Work \"desk\"", {widget(WidgetKind::clock, Skin::glass, 1.08, -0.2)}, Skin::glass);
    Clock::setShared(nullptr);

    const QByteArray text = t.encoded();
    // Keys in the record's own order, compact, upper-case identity, seconds since 2001.
    EXPECT_TRUE(text.startsWith("{\"id\":\"" + uuidText(t.id).toUtf8() +
                                "\",\"name\":\"Work \\\"desk\\\"\",\"created\":757382400.5,\"wallpaper\":\"glass\","
                                "\"widgets\":[{\"config\":{\"id\":\""))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(",\"fx\":1.08,\"fy\":-0.2}]}")) << text.toStdString();
    EXPECT_EQ(uuidText(t.id), uuidText(t.id).toUpper());

    const auto back = SavedTheme::fromJson(QJsonDocument::fromJson(text).object());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, t.id);
    EXPECT_EQ(back->name, t.name);
    EXPECT_EQ(back->created, t.created);
    EXPECT_EQ(back->wallpaper, Skin::glass);
    ASSERT_EQ(back->widgets.size(), 1u);
    EXPECT_EQ(back->widgets[0].config, t.widgets[0].config);
    EXPECT_EQ(back->widgets[0].fx, 1.08);  // stored as computed, not clamped
    EXPECT_EQ(back->encoded(), text);

    // Without a wallpaper the key is left out and reads back absent.
    t.wallpaper.reset();
    EXPECT_FALSE(t.encoded().contains("wallpaper"));
    EXPECT_FALSE(SavedTheme::fromJson(QJsonDocument::fromJson(t.encoded()).object())->wallpaper);
}

// Each damaged saved desktop is unreadable as a whole; in a stored list it costs only itself.
TEST(SavedTheme, DamagedEntriesCostOnlyThemselves) {
    const SavedTheme good = theme("Good", {widget(WidgetKind::cpu, Skin::mono)});
    const QJsonObject base = good.toJsonObject();
    auto without = [&](const char* key) {
        QJsonObject o = base;
        o.remove(key);
        return o;
    };
    auto with = [&](const char* key, QJsonValue v) {
        QJsonObject o = base;
        o.insert(key, v);
        return o;
    };
    QJsonObject badWidget = base;
    {
        QJsonArray ws = badWidget.value("widgets").toArray();
        QJsonObject w = ws[0].toObject();
        QJsonObject c = w.value("config").toObject();
        c.insert("kind", "toaster");
        w.insert("config", c);
        ws[0] = w;
        badWidget.insert("widgets", ws);
    }
    QJsonObject stringFraction = base;
    {
        QJsonArray ws = stringFraction.value("widgets").toArray();
        QJsonObject w = ws[0].toObject();
        w.insert("fx", "0.5");
        ws[0] = w;
        stringFraction.insert("widgets", ws);
    }
    const QJsonObject damaged[] = {
        without("created"), without("id"), without("name"), without("widgets"),
        with("wallpaper", "Glass"), with("wallpaper", 3), with("id", "not-a-uuid"), with("created", "yesterday"),
        with("name", QJsonValue::Null), badWidget, stringFraction,
    };
    for (const QJsonObject& d : damaged) {
        EXPECT_FALSE(SavedTheme::fromJson(d)) << QJsonDocument(d).toJson().toStdString();
        const QByteArray list = QJsonDocument(QJsonArray{base, d, base}).toJson(QJsonDocument::Compact);
        const SavedThemeList read = decodeSavedThemes(list);
        EXPECT_FALSE(read.complete);
        EXPECT_EQ(read.themes.size(), 2u);
    }
    // Unknown keys are ignored; a null wallpaper reads as absent; an absurd date is held at the limit.
    EXPECT_TRUE(SavedTheme::fromJson(with("colour", "red")));
    EXPECT_TRUE(SavedTheme::fromJson(with("wallpaper", QJsonValue::Null)));
    EXPECT_TRUE(SavedTheme::fromJson(with("created", 1e300)));
    EXPECT_FALSE(decodeSavedThemes("{\"not\":\"a list\"}").complete);
    EXPECT_FALSE(decodeSavedThemes("[").complete);
    EXPECT_TRUE(decodeSavedThemes("[]").complete);
}

TEST(SavedTheme, DominantSkinWithAStableTieBreak) {
    auto of = [](std::initializer_list<std::pair<Skin, int>> groups) {
        std::vector<SavedWidget> ws;
        for (auto [skin, n] : groups)
            for (int i = 0; i < n; ++i) ws.push_back(widget(WidgetKind::cpu, skin));
        return theme("t", ws).dominantSkin();
    };
    EXPECT_EQ(of({}), Skin::glass);
    EXPECT_EQ(of({{Skin::glass, 4}, {Skin::mono, 3}}), Skin::glass);
    EXPECT_EQ(of({{Skin::mono, 3}, {Skin::glass, 3}, {Skin::slate, 1}}), Skin::glass);  // glass comes first
    EXPECT_EQ(of({{Skin::velvet, 2}, {Skin::paper, 2}}), Skin::paper);
    EXPECT_EQ(of({{Skin::velvet, 1}}), Skin::velvet);
}

TEST(ThemeStore, NewestFirstRenameDeleteAndReload) {
    test::ScopedDefaults defaults;
    ThemeStore store(&defaults.store());
    EXPECT_TRUE(store.themes().empty());
    const SavedTheme a = theme("A"), b = theme("B", {widget(WidgetKind::clock, Skin::paper)});
    store.add(a);
    store.add(b);
    ASSERT_EQ(store.themes().size(), 2u);
    EXPECT_EQ(store.themes()[0].name, "B");

    UserDefaults reread(defaults.store().filePath());
    ThemeStore again(&reread);
    ASSERT_EQ(again.themes().size(), 2u);
    EXPECT_EQ(again.themes()[0].id, b.id);
    EXPECT_EQ(again.themes()[1].id, a.id);

    EXPECT_TRUE(store.rename(a.id, ""));  // the callers ask for the name; the store takes it as given
    EXPECT_EQ(store.themes()[1].name, "");
    const QString before = storedText(defaults.store());
    EXPECT_FALSE(store.rename(QUuid::createUuid(), "nobody"));
    EXPECT_EQ(storedText(defaults.store()), before);

    store.remove(QUuid::createUuid());  // rewrites, changes nothing
    EXPECT_EQ(store.themes().size(), 2u);
    store.remove(b.id);
    ASSERT_EQ(store.themes().size(), 1u);
    reread.reload();
    again.reload();
    ASSERT_EQ(again.themes().size(), 1u);
    EXPECT_EQ(again.themes()[0].name, "");
    EXPECT_FALSE(defaults.store().contains(ThemeStore::unreadableKey));
}

// A stored list with an unreadable entry loads the rest; the stored value is copied aside before the
// first write replaces it, and later damage is kept too.
TEST(ThemeStore, UnreadableDataIsKeptAside) {
    test::ScopedDefaults defaults;
    UserDefaults& d = defaults.store();
    const SavedTheme good = theme("Good");
    QJsonObject noDate = theme("No date").toJsonObject();
    noDate.remove("created");
    const QString damaged =
        QString::fromUtf8(QJsonDocument(QJsonArray{noDate, good.toJsonObject()}).toJson(QJsonDocument::Compact));
    d.set(ThemeStore::key, damaged);

    ThemeStore store(&d);
    ASSERT_EQ(store.themes().size(), 1u);
    EXPECT_EQ(store.themes()[0].id, good.id);
    EXPECT_EQ(storedText(d), damaged);  // loading writes nothing
    EXPECT_FALSE(d.contains(ThemeStore::unreadableKey));

    store.add(theme("New"));
    EXPECT_EQ(d.value(ThemeStore::unreadableKey).toArray(), QJsonArray{damaged});
    EXPECT_EQ(ThemeStore(&d).themes().size(), 2u);
    store.add(theme("Another"));  // copied once only
    EXPECT_EQ(d.value(ThemeStore::unreadableKey).toArray().size(), 1);

    // A stored value of the wrong type is kept aside as well, after the earlier copy.
    d.set(ThemeStore::key, QJsonArray{1, 2});
    store.reload();
    EXPECT_TRUE(store.themes().empty());
    store.add(theme("Fresh"));
    const QJsonArray aside = d.value(ThemeStore::unreadableKey).toArray();
    ASSERT_EQ(aside.size(), 2);
    EXPECT_EQ(aside[0].toString(), damaged);
    EXPECT_EQ(aside[1].toArray(), (QJsonArray{1, 2}));
    EXPECT_EQ(ThemeStore(&d).themes().size(), 1u);
}
