#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/CSVLoader.h"
#include "platform/Signal.h"

namespace ash {

// The static look-up of every text the player reads. Only the language shown is held: its
// dictionary is read from the table on its first look-up, and a change of language lets the
// others go (the table is read again for the new one). A missing table is looked for once a run.
class Localization {
 public:
  enum class Language { English = 0, Russ = 1, Ukraine = 2 };

  static inline Language language = Language::Ukraine;
  static inline LocalisedDictionary LocalisedUA;
  static inline LocalisedDictionary LocalisedRu;
  static inline LocalisedDictionary LocalisedENG;
  static inline bool isInit = false;
  static inline Signal<> OnLanguageChanged;

  // Reads the table and fills every language's dictionary (the content checks read them all).
  static void Init();
  // The text of the key in the current language, or "#" + key when it is missing or empty.
  // There is no fall-back to another language, so a gap in one column shows on screen.
  static std::string GetLocalisedValue(std::string_view key);
  static void SetLanguage(Language newLanguage);

  // Forgets the table, the language and every listener, as at the start of a run (tests).
  static void Reset();

 private:
  static inline std::array<bool, 3> loaded{};  // by Language: its dictionary was read
  static inline bool tableMissing = false;
  static LocalisedDictionary& Dictionary(Language which);
  static void Load(Language which);
};

}  // namespace ash
