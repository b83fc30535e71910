#pragma once

#include <string>
#include <string_view>

#include "core/CSVLoader.h"
#include "platform/Signal.h"

namespace ash {

// The static look-up of every text the player reads. The table is read once, on the first
// look-up, into one dictionary per language; switching languages only switches the dictionary.
class Localization {
 public:
  enum class Language { English = 0, Russ = 1, Ukraine = 2 };

  static inline Language language = Language::Ukraine;
  static inline LocalisedDictionary LocalisedUA;
  static inline LocalisedDictionary LocalisedRu;
  static inline LocalisedDictionary LocalisedENG;
  static inline bool isInit = false;
  static inline Signal<> OnLanguageChanged;

  static void Init();
  // The text of the key in the current language, or "#" + key when it is missing or empty.
  // There is no fall-back to another language, so a gap in one column shows on screen.
  static std::string GetLocalisedValue(std::string_view key);
  static void SetLanguage(Language newLanguage);

  // Forgets the table, the language and every listener, as at the start of a run (tests).
  static void Reset();
};

}  // namespace ash
