#include "core/Localization.h"

namespace ash {

void Localization::Init() {
  CSVLoader loader;
  loader.LoadCSV();
  LocalisedENG = loader.GetDictonatyVelues("ENG");
  LocalisedRu = loader.GetDictonatyVelues("RU");
  LocalisedUA = loader.GetDictonatyVelues("UA");
  isInit = true;
}

std::string Localization::GetLocalisedValue(std::string_view key) {
  if (!isInit) Init();
  const LocalisedDictionary* dictionary = &LocalisedUA;
  switch (language) {
    case Language::English:
      dictionary = &LocalisedENG;
      break;
    case Language::Russ:
      dictionary = &LocalisedRu;
      break;
    case Language::Ukraine:
      dictionary = &LocalisedUA;
      break;
  }
  auto found = dictionary->find(key);
  if (found == dictionary->end() || found->second.empty()) return "#" + std::string(key);
  return found->second;
}

void Localization::SetLanguage(Language newLanguage) {
  language = newLanguage;
  OnLanguageChanged.Raise();
}

void Localization::Reset() {
  language = Language::Ukraine;
  LocalisedUA.clear();
  LocalisedRu.clear();
  LocalisedENG.clear();
  isInit = false;
  OnLanguageChanged.Clear();
}

}  // namespace ash
