/*
 * Rebuilds the content folders from nothing: clears the old ones, lets worker threads take jobs
 * from a shared list, then writes the manifest and reports the outcome. The workers share one
 * context, so the output tree and the previews are called from several threads at once.
 */
#include "ContentPack.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "AudioContent.h"
#include "BiscuitThemeContent.h"
#include "CommonContent.h"
#include "ContentContext.h"
#include "CornThemeContent.h"
#include "EndContent.h"
#include "MainSceneContent.h"
#include "MapContent.h"
#include "StageContent.h"
#include "StageDataWriter.h"

namespace contentgen {

bool ContentPack::generate(const Options& options) {
    const auto started = std::chrono::steady_clock::now();
    // Stale files from an older generator must not survive into the tree.
    for (const char* root : {"res", "res_bg", "res_ym"}) {
        // With an error code remove_all does not throw, so a folder that cannot be removed does
        // not stop the run.
        std::error_code ec;
        std::filesystem::remove_all(options.outputRoot / root, ec);
    }
    OutputTree out(options.outputRoot);
    Previews previews = options.previewFolder.empty() ? Previews() : Previews(options.previewFolder);
    ContentContext ctx{out, previews};

    // The slowest jobs (sounds, big animations) first, so the pool drains evenly.
    const std::vector<std::function<void(ContentContext&)>> jobs{
        &AudioContent::music,       &AudioContent::effects,       &AudioContent::voices,
        &MainSceneContent::write,   &EndContent::characters,      &EndContent::screen,
        &CommonContent::title,      &CommonContent::loading,      &CommonContent::widgets,
        &CommonContent::icon,       &StageContent::elements,      &StageContent::effects,
        &StageContent::sorting,     &StageContent::stageScreens,  &StageContent::gauge,
        &StageDataWriter::write,    &MapContent::write,           &MainSceneContent::chooseScene,
        &BiscuitThemeContent::home, &BiscuitThemeContent::result, &CornThemeContent::home,
        &CornThemeContent::result,
    };
    std::atomic<std::size_t> next{0};
    // hardware_concurrency() may return 0 when the count is unknown; at least one worker has to
    // start or no job would run.
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const unsigned count =
        std::min<unsigned>(options.threads == 0 ? hw : options.threads, static_cast<unsigned>(jobs.size()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < count; ++t) {
        pool.emplace_back([&] {
            // The atomic increment gives each index to exactly one worker, and a worker leaves
            // once its index passes the end. Jobs must not throw: an exception leaving a thread's
            // function ends the whole program.
            for (std::size_t i = next++; i < jobs.size(); i = next++) {
                jobs[i](ctx);
            }
        });
    }
    for (auto& th : pool) {
        // The workers hold references to jobs, next and ctx, so they must finish before these go
        // out of scope. The manifest and the final ok() also have to wait until the last job has
        // written its files.
        th.join();
    }
    out.writeManifest();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("contentgen: %zu files in %.1f s\n", out.files().size(), seconds);
    return out.ok();
}

}  // namespace contentgen
