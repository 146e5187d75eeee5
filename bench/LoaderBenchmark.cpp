// Loading a folder of generated version 6 descriptions (bench/generate_descriptions.py), against
// the floor of what any loader that follows the format must do: parse every file twice (the root
// check and the reading) with bare pugixml, with the options of the XML access layer, and build
// nothing. Run the two together and compare CPU times: they are registered so that the floor runs
// once the process heap has grown. Alone in a fresh process, the floor pays for faulting in fresh
// memory for every document and takes about twice as long.
#include "descriptions/CDeviceDescriptionController.h"
#include "descriptions/DescriptionReader.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

QString Folder() {
    return QString::fromUtf8(PANDREL_BENCH_DESCRIPTIONS);
}

std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    const QDir folder(Folder());
    for (const QString& name :
         folder.entryList({QStringLiteral("*.zdd")}, QDir::Files, QDir::Unsorted)) {
        paths.push_back(folder.filePath(name).toStdString());
    }
    return paths;
}

std::int64_t TotalBytes(const std::vector<std::string>& paths) {
    std::int64_t total = 0;
    for (const std::string& path : paths) {
        total += QFile(QString::fromStdString(path)).size();
    }
    return total;
}

void LoadDeviceDescriptions(benchmark::State& state) {
    const std::vector<std::string> paths = Paths();
    std::size_t registers = 0;
    for (auto _ : state) {
        // The program loads its descriptions once, with nothing read before: each round starts
        // with a fresh reader, so that no round finds what an earlier one left behind.
        state.PauseTiming();
        auto reader = std::make_unique<DescriptionReader>();
        auto use = std::make_unique<UseDescriptionReader>(*reader);
        state.ResumeTiming();
        std::vector<DevicePtr> devices =
            CDeviceDescriptionController::LoadDeviceDescriptions(Folder());
        // The program keeps its descriptions until it ends; freeing them is not loading.
        state.PauseTiming();
        if (devices.size() != paths.size()) {
            state.SkipWithError("some generated descriptions were not readable");
            return;
        }
        registers = devices.front()->Registers.RegisterList->size();
        devices.clear();
        use.reset();
        reader.reset();
        state.ResumeTiming();
    }
    state.counters["files"] = static_cast<double>(paths.size());
    state.counters["registers_per_file"] = static_cast<double>(registers);
    state.SetBytesProcessed(state.iterations() * TotalBytes(paths));
}

void ParseTwiceWithPugixml(benchmark::State& state) {
    const std::vector<std::string> paths = Paths();
    for (auto _ : state) {
        for (const std::string& path : paths) {
            for (int pass = 0; pass < 2; ++pass) {
                pugi::xml_document document;
                const pugi::xml_parse_result result =
                    document.load_file(path.c_str(), pugi::parse_default | pugi::parse_comments);
                benchmark::DoNotOptimize(result.status);
            }
        }
    }
    state.counters["files"] = static_cast<double>(paths.size());
    state.SetBytesProcessed(state.iterations() * TotalBytes(paths));
}

BENCHMARK(LoadDeviceDescriptions)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(ParseTwiceWithPugixml)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
