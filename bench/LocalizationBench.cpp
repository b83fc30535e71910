/*
 * Measures parsing one language out of a large generated table, and looking up keys once such a
 * table is loaded. The parse works on a string in memory, while the look-up goes through a file in
 * a temporary folder and the shared asset root, which it restores at the end.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/CSVLoader.h"
#include "core/Localization.h"
#include "platform/io/Assets.h"

namespace ash {
namespace {

// A table the size of a finished game's: a few thousand keys, some texts quoted with commas.
std::string MakeTable(int keys) {
  std::string text = "\"Key\",\"UA\",\"RU\",\"ENG\"\n";
  for (int i = 0; i < keys; ++i) {
    std::string key = "_ui_key_" + std::to_string(i);
    // For i = 5 the third column is quoted and holds a comma, yet the English text must still be
    // read as the fourth.
    text += key + ",Текст " + std::to_string(i) + ",\"Текст, " + std::to_string(i) + "\",Text {0} of {1}\n";
  }
  return text;
}

void BM_ParseOneLanguageOfBigTable(benchmark::State& state) {
  CSVLoader loader;
  loader.csvFile = MakeTable(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(loader.GetDictonatyVelues("ENG"));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseOneLanguageOfBigTable)->Arg(3000);

void BM_LookUpInBigTable(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path previousRoot = Assets::Root();
  fs::path root = fs::temp_directory_path() / ("ash_bench_local_" + std::to_string(::getpid()));
  fs::create_directories(root);
  // The temporary stream closes at the end of this statement, so the file is complete before
  // anything reads it.
  std::ofstream(root / "Local.csv", std::ios::binary) << MakeTable(3000);
  Assets::SetRoot(root);
  Localization::Reset();
  Localization::SetLanguage(Localization::Language::English);
  benchmark::DoNotOptimize(Localization::GetLocalisedValue("_ui_key_0"));

  std::vector<std::string> keys;
  // Every seventh key, 0 to 2996, gives 429 strings built ahead of the timing.
  for (int i = 0; i < 3000; i += 7) keys.push_back("_ui_key_" + std::to_string(i));
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Localization::GetLocalisedValue(keys[next]));
    next = (next + 1) % keys.size();
  }

  Localization::Reset();
  Assets::SetRoot(previousRoot);
  std::error_code ignored;
  fs::remove_all(root, ignored);
}
BENCHMARK(BM_LookUpInBigTable);

}  // namespace
}  // namespace ash
