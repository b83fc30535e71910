/*
 * Finds texts by key in one dictionary per language, each filled from its own column of a CSV
 * table. GetLocalisedValue loads the current language when its `loaded` flag is down, SetLanguage
 * empties the other dictionaries, and Init fills all three at once. The flags are indexed by the
 * enum's numeric value.
 */
#include "core/Localization.h"

namespace ash {

namespace {

constexpr std::array<Localization::Language, 3> kLanguages{
    Localization::Language::English, Localization::Language::Russ, Localization::Language::Ukraine};

// The table's column of each language.
std::string_view Column(Localization::Language language) {
  switch (language) {
    case Localization::Language::English:
      return "ENG";
    case Localization::Language::Russ:
      return "RU";
    case Localization::Language::Ukraine:
      break;
  }
  return "UA";
}

std::size_t Index(Localization::Language language) { return static_cast<std::size_t>(language); }

}  // namespace

LocalisedDictionary& Localization::Dictionary(Language which) {
  switch (which) {
    case Language::English:
      return LocalisedENG;
    case Language::Russ:
      return LocalisedRu;
    case Language::Ukraine:
      break;
  }
  return LocalisedUA;
}

void Localization::Init() {
  CSVLoader loader;
  loader.LoadCSV();
  tableMissing = !loader.csvFile;
  for (Language each : kLanguages) {
    Dictionary(each) = loader.GetDictonatyVelues(Column(each));
    loaded[Index(each)] = true;
  }
  isInit = true;
}

void Localization::Load(Language which) {
  // The flag goes up even when no table is found, so later look-ups in this language do not try to
  // load again.
  loaded[Index(which)] = true;
  isInit = true;
  if (tableMissing) return;
  CSVLoader loader;
  loader.LoadCSV();
  tableMissing = !loader.csvFile;
  Dictionary(which) = loader.GetDictonatyVelues(Column(which));
}

std::string Localization::GetLocalisedValue(std::string_view key) {
  if (!loaded[Index(language)]) Load(language);
  const LocalisedDictionary& dictionary = Dictionary(language);
  auto found = dictionary.find(key);
  // An empty cell counts as missing: a key "play" with no text comes back as "#play".
  if (found == dictionary.end() || found->second.empty()) return "#" + std::string(key);
  return found->second;
}

void Localization::SetLanguage(Language newLanguage) {
  if (newLanguage != language) {
    // The dictionaries of the languages not shown are let go; the new one is read at its first
    // look-up (the listeners below make it).
    for (Language each : kLanguages) {
      // The new language is left alone, so a dictionary that Init has already filled is not read
      // again.
      if (each == newLanguage) continue;
      Dictionary(each) = LocalisedDictionary{};
      loaded[Index(each)] = false;
    }
  }
  // The language changes before the signal, since listeners that render their text again look it
  // up through this field. The signal is raised even when the language stays the same.
  language = newLanguage;
  OnLanguageChanged.Raise();
}

void Localization::Reset() {
  language = Language::Ukraine;
  for (Language each : kLanguages) Dictionary(each) = LocalisedDictionary{};
  loaded = {};
  tableMissing = false;
  isInit = false;
  OnLanguageChanged.Clear();
}

}  // namespace ash
