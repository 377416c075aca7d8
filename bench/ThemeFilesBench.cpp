// Cost of reading theme files, good and hostile (each hostile file must be refused quickly), of the
// stored saved-desktop list, and of laying out every preset.
#include "bench/support/BenchMain.h"
#include "main/themes/Presets.h"
#include "main/themes/SavedTheme.h"
#include "main/themes/ThemeFileFormat.h"
#include "platform/BoundedFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/stat.h>

using namespace kb;

namespace {

QTemporaryDir* g_dir = nullptr;

QString file(const char* name) { return g_dir->filePath(QString::fromLatin1(name)); }

void write(const char* name, const QByteArray& bytes) {
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

SavedTheme sampleTheme(int widgets) {
    std::vector<SavedWidget> ws;
    for (int i = 0; i < widgets; ++i) {
        WidgetConfig c(allWidgetKinds[static_cast<size_t>(i) % allWidgetKinds.size()], allSkins[static_cast<size_t>(i) % 30],
                       WidgetScale::medium, QPointF(i * 10.0, i * 5.0));
        c.city = QStringLiteral("Somewhere");
        ws.push_back({c, i / 200.0, 1 - i / 200.0});
    }
    return SavedTheme::make(QStringLiteral("Bench"), Skin::glass, ws);
}

QByteArray minimalWidgets(int n) {
    QByteArray w = "{\"config\":{\"kind\":\"cpu\",\"origin\":[0,0]},\"fx\":0,\"fy\":0}";
    QByteArray list;
    for (int i = 0; i < n; ++i) list += (i ? "," : "") + w;
    return "{\"format\":\"Kestrelboard Theme\",\"version\":1,\"theme\":{\"id\":"
           "\"0F8A3C2E-6B1D-4E8F-9A2B-3C4D5E6F7A8B\",\"name\":\"n\",\"created\":0,\"widgets\":[" + list + "]}}";
}

void prepare() {
    write("max.kestrelboard", ThemeFiles::encode(sampleTheme(ThemeFiles::maxWidgets), {}));
    write("10000.kestrelboard", minimalWidgets(10000));
    QByteArray junk(static_cast<qsizetype>(ThemeFiles::maxFileBytes), 'x');
    write("junk.kestrelboard", junk);
    QFile big(file("50MB.kestrelboard"));
    if (big.open(QIODevice::WriteOnly)) big.resize(50LL * 1024 * 1024);
    QFile::link("/dev/zero", file("zero.kestrelboard"));
    ::mkfifo(QFile::encodeName(file("fifo.kestrelboard")).constData(), 0600);
    QDir().mkdir(file("folder.kestrelboard"));
}

void readAndDecode(benchmark::State& state, const char* name) {
    const QString path = file(name);
    bool accepted = false;
    for (auto _ : state) {
        const BoundedRead r = readRegularFile(path, ThemeFiles::maxFileBytes);
        accepted = r.ok() && ThemeFiles::decode(r.data).has_value();
        benchmark::DoNotOptimize(accepted);
    }
    state.SetLabel(accepted ? "accepted" : "refused");
}

BENCHMARK_CAPTURE(readAndDecode, widgets200, "max.kestrelboard")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readAndDecode, widgets10000, "10000.kestrelboard")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readAndDecode, junk2MiB, "junk.kestrelboard")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readAndDecode, sparse50MB, "50MB.kestrelboard")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readAndDecode, devZeroLink, "zero.kestrelboard")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readAndDecode, fifo, "fifo.kestrelboard")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readAndDecode, directory, "folder.kestrelboard")->Unit(benchmark::kMicrosecond);

void BM_EncodeThemeFile(benchmark::State& state) {
    const SavedTheme t = sampleTheme(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ThemeFiles::encode(t, {}));
}
BENCHMARK(BM_EncodeThemeFile)->Arg(12)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_DecodeSavedThemes(benchmark::State& state) {
    std::vector<SavedTheme> list;
    for (int i = 0; i < state.range(0); ++i) list.push_back(sampleTheme(14));
    const QByteArray stored = encodeSavedThemes(list);
    for (auto _ : state) benchmark::DoNotOptimize(decodeSavedThemes(stored));
    state.SetBytesProcessed(state.iterations() * stored.size());
}
BENCHMARK(BM_DecodeSavedThemes)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_AllPresetFrames(benchmark::State& state) {
    for (auto _ : state)
        for (Skin s : allSkins) benchmark::DoNotOptimize(preset(s).frames(s, QSizeF(1440, 799)));
}
BENCHMARK(BM_AllPresetFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

const kb::bench::Setup setup([] {
    static QTemporaryDir dir;
    g_dir = &dir;
    prepare();
});
