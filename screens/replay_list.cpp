/*
 * Shows the kept battles page by page and lets the player watch or share one. Opening takes a
 * fresh list from ReplayHooks and stops game time; Show then fills the rows from the current page,
 * and closing or watching starts time again. Row buttons pass their row number, which is turned
 * into an index with the same page arithmetic as in Show.
 */
#include "screens/replay_list.h"

#include "core/sounds.h"
#include "engine/tween.h"
#include "engine/world.h"

#include <cstdio>

ReplayList::ReplayList() {
    RegisterHandler("ClickBtnOpen", [this](int) { ClickBtnOpen(); });
    RegisterHandler("ClickBtnClose", [this](int) { ClickBtnClose(); });
    RegisterHandler("ClickBtnPrev", [this](int) { ClickBtnPrev(); });
    RegisterHandler("ClickBtnNext", [this](int) { ClickBtnNext(); });
    RegisterHandler("ClickBtnWatch", [this](int row) { ClickBtnWatch(row); });
    RegisterHandler("ClickBtnShare", [this](int row) { ClickBtnShare(row); });
}

std::string ReplayList::RowText(const ReplayHooks::Entry& e) {
    // Rounds to the nearest second: 83,500 ms becomes 84 s, shown as 1:24. Levels count from 0, so
    // level 0 reads "Level 1".
    const int64_t seconds = (e.milliseconds + 500) / 1000;
    char text[96];
    std::snprintf(text, sizeof text, "Level %d: %s %lld:%02lld", e.level + 1, e.won ? "won in" : "lost after",
                  static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60));
    return text;
}

void ReplayList::PostClick() {
    Sounds::Post(this, Sounds::Click, inforSound);
}

void ReplayList::ClickBtnOpen() {
    PostClick();
    // Without a list hook the list is simply empty, and the note says so.
    entries = ReplayHooks::list ? ReplayHooks::list() : std::vector<ReplayHooks::Entry>{};
    page = 0;
    if (note) {
        note->text = entries.empty() ? "No battles yet: every battle you finish is kept here to watch again." : "";
    }
    Show();
    SetActive(shadow, true);
    SetActive(panel, true);
    // The map waits while the list is open: its march into the next battle runs on game time.
    GetWorld().SetTimeScale(0);
    // Runs on the real clock, since game time has just been stopped.
    GetWorld().Tweens().Scale(panel, {1, 1, 1}, 0.25f, engine::Ease::OutBack, engine::Clock::Real);
}

void ReplayList::ClickBtnClose() {
    PostClick();
    SetActive(shadow, false);
    SetActive(panel, false);
    GetWorld().SetTimeScale(1);
}

void ReplayList::ClickBtnPrev() {
    PostClick();
    if (page > 0) {
        --page;
        Show();
    }
}

void ReplayList::ClickBtnNext() {
    PostClick();
    // True only if the next page has at least one entry: with 4 rows and 9 entries, page 1 may
    // advance (8 < 9), page 2 may not (12).
    if ((page + 1) * rows.size() < entries.size()) {
        ++page;
        Show();
    }
}

void ReplayList::Show() {
    for (size_t i = 0; i < rows.size(); ++i) {
        const size_t at = page * rows.size() + i;
        const bool used = at < entries.size();
        // Rows past the last entry are hidden, as on a partly filled last page.
        SetActive(rows[i].object, used);
        SetActive(rows[i].share, used && ReplayHooks::share != nullptr);
        if (used && rows[i].label) {
            rows[i].label->text = RowText(entries[at]);
        }
    }
    SetActive(prev, page > 0);
    SetActive(next, (page + 1) * rows.size() < entries.size());
}

void ReplayList::ClickBtnWatch(int row) {
    PostClick();
    const size_t at = page * rows.size() + static_cast<size_t>(row);
    // A negative row makes a huge index above, so the row is checked before the index is used.
    if (row >= 0 && at < entries.size() && ReplayHooks::watch) {
        GetWorld().SetTimeScale(1); // the game is left for the replay and opened again later
        ReplayHooks::watch(entries[at].id);
    }
}

void ReplayList::ClickBtnShare(int row) {
    PostClick();
    const size_t at = page * rows.size() + static_cast<size_t>(row);
    // The note is required too, because the text returned by sharing is shown there.
    if (row >= 0 && at < entries.size() && ReplayHooks::share && note) {
        note->text = ReplayHooks::share(entries[at].id);
    }
}
