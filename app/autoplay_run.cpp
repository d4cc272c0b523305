/*
 * Plays a range of levels by letting a campaign choose commands and a script runner carry them out
 * on the game. Each round asks the campaign for a batch, optionally records each command, and
 * executes it before the next round is asked for, so the campaign can decide from the state the
 * game has reached. The runner must have started the game before the campaign is built on its
 * world. At the end the campaign's reports become a summary and an exit status.
 */
#include "app/autoplay_run.h"

#include "harness/autoplay/campaign.h"
#include "harness/script_recorder.h"
#include "harness/script_runner.h"

#include <string>
#include <vector>

namespace autoplay {

int RunAutoplay(app::GameApp& game, const app::AutoplayRequest& request, std::optional<uint64_t> seed,
                std::FILE* record, std::FILE* out) {
    CampaignOptions options;
    options.firstLevel = request.firstLevel;
    options.lastLevel = request.lastLevel;
    // Dereferenced without a check, so the skill must be a name the lookup knows; the command line
    // admits only novice, good and expert.
    options.profile = *SkillProfileNamed(request.skill);
    // Without a seed the run uses 1, so repeated runs start from the same seed.
    options.seed = seed.value_or(1);
    options.flakyAds = request.flakyAds;
    options.soak = request.soak;

    app::ScriptRunner runner(game, out, stderr);
    std::string error;
    if (!runner.StartGame(error)) {
        std::fprintf(stderr, "bossfall: %s\n", error.c_str());
        return 2;
    }
    std::optional<app::ScriptRecorder> recorder;
    if (record != nullptr) {
        recorder.emplace(record);
        recorder->Comment("autoplay levels " + std::to_string(request.firstLevel) + "-" +
                          std::to_string(request.lastLevel) + " skill " + request.skill +
                          (request.flakyAds ? " flaky ads" : "") + "; replays headless to the same trace");
    }
    Campaign campaign(options, game.GetWorld(), game.Scripted(), game.Services().Ads(), out);
    std::vector<app::CommandBody> commands;
    while (!campaign.Done() && !runner.Finished()) {
        campaign.Next(commands);
        for (const app::CommandBody& body : commands) {
            if (recorder) {
                // Recorded before it runs, so a command that fails is also handed to the recorder.
                recorder->Record(body);
            }
            if (!runner.Execute(app::Command{0, body}, error)) {
                std::fprintf(stderr, "bossfall: autoplay: %s\n", error.c_str());
                return 2;
            }
        }
    }
    if (recorder) {
        recorder->Finish();
    }
    int wonCount = 0;
    for (const BattleReport& r : campaign.Reports()) {
        wonCount += r.won ? 1 : 0;
    }
    std::fprintf(out, "autoplay %s levels %d-%d: %s, %d battles won of %zu\n", request.skill.c_str(),
                 request.firstLevel, request.lastLevel, campaign.AllWon() ? "all won" : "not all won",
                 wonCount, campaign.Reports().size());
    for (const std::string& failure : campaign.SoakFailures()) {
        std::fprintf(out, "soak failed: %s\n", failure.c_str());
    }
    std::fflush(out);
    // A soak failure outranks the result of the battles: it decides the status even when every
    // level was won.
    if (!campaign.SoakFailures().empty()) {
        return kExitSoakFailed;
    }
    return campaign.AllWon() ? 0 : kExitNotWon;
}

} // namespace autoplay
