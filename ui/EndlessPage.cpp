// EndlessPage -- the endless run, the daily run and its table.
#include "ui/EndlessPage.h"

#include "ui/MainMenuWindow.h"
#include "ui/UIText.h"

#include <algorithm>
#include <cstdio>

namespace {
// An offset on the text scale: 1 + -0.3 gives 0.7 of the normal size.
constexpr float kSmall = -0.3f; // the table's lines, smaller than the entries
constexpr float kGrey[4] = {0.75f, 0.75f, 0.75f, 1.0f};
constexpr size_t kRowsShown = 5;
} // namespace

// Rows are taken in the table's order, up to `rows`; a zero `rows` or an empty table yields only
// the placeholder line. snprintf cuts each line to 159 characters.
std::vector<std::string> DailyTableLines(const DailyTable& table, size_t rows) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < table.runs.size() && i < rows; ++i) {
        const DailyEntry& run = table.runs[i];
        char line[160];
        std::snprintf(line, sizeof line, "%zu.  depth %d   %s   %d defeated   seed %u   %s", i + 1,
                      run.depth, FormatRunTime(run.seconds).c_str(), run.kills, run.seed,
                      run.date.c_str());
        lines.push_back(line);
    }
    if (lines.empty())
        lines.push_back("No daily run counted yet");
    return lines;
}

std::string DailyEntryLabel(bool countedOpen) {
    return countedOpen ? "Daily run" : "Daily run (practice)";
}

void ShowEndlessPage(MainMenuWindow& menu) {
    menu.HideTitle();
    menu.FadeOutElements();
    const std::time_t now = std::time(nullptr);
    DailyRun& daily = DailyRun::Current();
    // Read once when the page is built, so the entry label and the note keep this answer until the
    // page is shown again.
    const bool open = daily.CountedOpen(now);
    menu.AddText("Endless Mode", {0.0f, 118.0f}, {kTitleGrow, kTitleGrow});
    menu.AddButton(
        "Endless run", {0.0f, 85.0f},
        [&menu] {
            DailyRun::Current().End();
            menu.StartEndless();
        },
        false);
    menu.AddButton(
        DailyEntryLabel(open), {0.0f, 55.0f},
        [&menu] {
            // Begin gets the time of the press, not the `now` the page was built with.
            DailyRun::Current().Begin(std::time(nullptr));
            menu.StartEndless();
        },
        false);
    const std::string date = DailyDate(now);
    char about[160];
    std::snprintf(about, sizeof about, "Today %s, seed %u: %s", date.c_str(), DailySeedOf(date),
                  open ? "the first run of the day counts" : "counted already, play for practice");
    UIText* note = menu.AddText(about, {0.0f, 35.0f}, {kSmall, kSmall});
    std::copy(kGrey, kGrey + 4, note->color);

    menu.AddText("Best daily runs", {0.0f, 8.0f}, {-0.1f, -0.1f});
    DailyTable table;
    std::string problem;
    // On a failed read the reason goes to stderr and the page still shows, with rows built from
    // whatever `table` holds.
    if (!ReadDailyTable(daily.tablePath, table, &problem))
        std::fprintf(stderr, "DAILY: %s: %s: no table shown\n", daily.tablePath.c_str(),
                     problem.c_str());
    const std::vector<std::string> rows = DailyTableLines(table, kRowsShown);
    for (size_t i = 0; i < rows.size(); ++i)
        menu.AddText(rows[i], {0.0f, -14.0f - 17.0f * static_cast<float>(i)}, {kSmall, kSmall});
    menu.AddButton(
        "Back", {0.0f, -115.0f}, [&menu] { menu.Back(); }, false);
    menu.Open(nullptr, {0.0f, 0.0f}, {430.0f, 280.0f}, {0.0f, 0.0f, 0.0f, 0.6f}, 1.0f, 1.0f);
}
