/*
 * Orders the writes of a reward so that its mark reaches the preferences after the save holding
 * the goods. After tries a save at once and otherwise queues the step, which Poll runs when a
 * later save has been written. GiveOnce adds a journal note, stored before the goods are given and
 * struck together with the writing of the marks. Settle compares the notes left in the journal
 * with the save now on disk to decide which marks are still owed.
 */
#include "rewards/GoodsOnDisk.h"

#include <nlohmann/json.hpp>

#include "core/GameContext.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"

namespace ash {

namespace {

void Written() {
  if (GoodsOnDisk::onGoodsWritten) GoodsOnDisk::onGoodsWritten();
}

using nlohmann::json;

json Journal() {
  const std::string text = Preferences::Instance().GetString(GoodsOnDisk::kJournalKey);
  // Text that does not parse gives a discarded value, which is no object, so a damaged journal
  // reads as an empty one.
  json journal = json::parse(text, nullptr, /*allow_exceptions=*/false);
  return journal.is_object() ? journal : json::object();
}

void StoreJournal(const json& journal) {
  Preferences& prefs = Preferences::Instance();
  // Removing the key lets Settle return at its first test when there is nothing to settle.
  if (journal.empty()) {
    prefs.DeleteKey(GoodsOnDisk::kJournalKey);
  } else {
    // Invalid UTF-8 in an id would make a strict dump throw; here the bad bytes are replaced.
    prefs.SetString(GoodsOnDisk::kJournalKey, journal.dump(-1, ' ', false, json::error_handler_t::replace));
  }
}

// Writes a note's marks (not yet saved).
void WriteMarks(const json& note) {
  Preferences& prefs = Preferences::Instance();
  // The note may come from disk, so its shape is checked and values of the wrong type are skipped.
  if (const auto ints = note.find("int"); ints != note.end() && ints->is_object()) {
    for (const auto& [key, value] : ints->items())
      if (value.is_number_integer()) prefs.SetInt(key, value.get<int>());
  }
  if (const auto floats = note.find("float"); floats != note.end() && floats->is_object()) {
    for (const auto& [key, value] : floats->items())
      if (value.is_number()) prefs.SetFloat(key, value.get<float>());
  }
}

}  // namespace

void GoodsOnDisk::After(std::function<void()> then) {
  GameContext* game = GameContext::Current;
  if (!game) {
    then();
    return;
  }
  // Read before SaveNow, so that Poll measures from the moment the goods were given.
  const std::uint64_t before = game->SavesHandedOn();
  if (game->SaveNow()) {
    Written();
    then();
    return;
  }
  // A full disk, or the class still to be chosen: the goods stay in the running game, and their
  // mark waits for the first save that holds them.
  Log::Warning("[Goods] Нагороду ще не збережено на диск; позначку буде записано після збереження.");
  waiting.push_back({before, std::move(then)});
}

void GoodsOnDisk::GiveOnce(const std::string& id, Marks marks, const std::function<void()>& give,
                           std::function<void()> then) {
  json note = json::object();
  for (const auto& [key, value] : marks.ints) note["int"][key] = value;
  for (const auto& [key, value] : marks.floats) note["float"][key] = value;
  const std::optional<std::string> before = MarkOnDisk();
  // With no mark to compare against later, no note is made, and the step relies on After alone.
  if (before) {
    note["save"] = *before;
    json journal = Journal();
    journal[id] = note;
    StoreJournal(journal);
    // The note must be on disk before give() runs, or a kill in between would leave Settle nothing
    // to go by.
    Preferences::Instance().Save();
  }
  give();
  After([id, note, then = std::move(then)] {
    WriteMarks(note);
    // The journal is read again because other rewards may have added or struck notes while this
    // one waited.
    json journal = Journal();
    journal.erase(id);
    StoreJournal(journal);
    // One Save carries both the new marks and the removal of the note.
    Preferences::Instance().Save();
    if (then) then();
  });
}

void GoodsOnDisk::Settle() {
  if (!Preferences::Instance().HasKey(kJournalKey)) return;
  const std::optional<std::string> now = MarkOnDisk();
  // The notes are kept for a later call when the save's mark cannot be read.
  if (!now) return;
  const json journal = Journal();
  for (const auto& [id, note] : journal.items()) {
    const auto save = note.find("save");
    // A note made under save mark "a" is settled as given if the disk now holds "b", and as not
    // given if it still holds "a".
    const bool onDisk = save != note.end() && save->is_string() && save->get<std::string>() != *now;
    if (onDisk) WriteMarks(note);
    Log::Info(std::string("[Goods] ") + id +
              (onDisk ? ": given before the stop; marked." : ": not given before the stop."));
  }
  StoreJournal(json::object());
  Preferences::Instance().Save();
}

std::optional<std::string> GoodsOnDisk::MarkOnDisk() {
  return GameContext::Current ? GameContext::Current->SaveMarkOnDisk() : std::nullopt;
}

void GoodsOnDisk::Poll() {
  const GameContext* game = GameContext::Current;
  if (waiting.empty() || !game) return;
  std::vector<Step> ready;
  // Finished steps are moved out of `waiting` before they run, since a step may call After and add
  // to that list.
  std::erase_if(waiting, [&](Step& step) {
    if (!game->SavedSince(step.handedOn)) return false;
    ready.push_back(std::move(step));
    return true;
  });
  if (ready.empty()) return;
  Written();
  for (Step& step : ready) step.then();
}

}  // namespace ash
