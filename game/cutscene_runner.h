#pragma once

namespace GameManagers {

struct Cutscene;

// The three ways the cutscene manager runs one cutscene's tree, with the record as the context of
// every node. A tree is never entered from inside its own run: a step that finishes or restarts
// its own cutscene (a stage switch stops every cutscene; "Play" may replace its own list) only
// clears the running flag there, so the rest of that tick finishes at once, and the request is
// carried out, in order, when the run returns.

// One tick of the root; a root that is then no longer Running prints "Cutscene complete!" and the
// cutscene stops running.
void TickCutscene(Cutscene& cutscene);
// Aborts the root and sets the cutscene running: its next tick enters the root afresh.
void RestartCutscene(Cutscene& cutscene);
// Stops it running and gives the root one last tick, in which timed steps jump to their ends and
// waits end, then aborts it. A cutscene in its own run is finished once that run returns, and then
// only if the root is still Running.
void FinishCutscene(Cutscene& cutscene);

}  // namespace GameManagers
