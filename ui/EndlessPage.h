// EndlessPage.h -- the main menu's endless page: an endless run as before,
// the daily run (the day's seed; the day's first run counts, later ones are
// practice) and the table of the best counted daily runs.
#pragma once

#include "world/DailyRun.h"

#include <ctime>
#include <string>
#include <vector>

class MainMenuWindow;

// The table's rows as the page shows them ("1.  depth 4  3:12.45  27
// defeated  seed 1234567  2026-12-11"); a line saying so when it is empty.
std::vector<std::string> DailyTableLines(const DailyTable& table, size_t rows);
// "Daily run" while the day's counted run is open, else "Daily run (practice)".
std::string DailyEntryLabel(bool countedOpen);

// Replaces the menu's page; "Back" returns to the main page.
void ShowEndlessPage(MainMenuWindow& menu);
