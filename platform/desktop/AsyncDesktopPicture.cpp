/*
 * Runs the blocking desktop picture calls as jobs on a one-thread pool and brings their answers
 * back to the main thread. Each job captures the screen list and the current generation_ while
 * still on the main thread, and its answer is discarded there if settle() has raised generation_
 * since. Answers about a screen's picture go through remember() into known_, which known() and
 * keptFresh() read without waiting.
 */
#include "platform/desktop/AsyncDesktopPicture.h"

#include "platform/MainThread.h"
#include "platform/desktop/DesktopRunner.h"

#include <QCoreApplication>
#include <QPointer>

namespace kb {

AsyncDesktopPicture::AsyncDesktopPicture() {
    // One thread, so calls reach the desktop in the order they were made.
    worker_.setMaxThreadCount(1);
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            // A picture just chosen gets a moment to reach the desktop; a hung tool never holds
            // up quitting.
            worker_.waitForDone(kQuitGraceMs);
            settle();
        });
}

AsyncDesktopPicture& AsyncDesktopPicture::shared() {
    static auto* instance = new AsyncDesktopPicture;
    return *instance;
}

QString AsyncDesktopPicture::key(const DesktopScreen& screen) {
    if (!screen.name.isEmpty()) return screen.name;
    return QStringLiteral("%1,%2").arg(screen.geometry.x()).arg(screen.geometry.y());
}

void AsyncDesktopPicture::set(const QList<PictureAssignment>& assignments, SetDone done, SetDone answered) {
    QPointer<AsyncDesktopPicture> self(this);
    const quint64 generation = generation_;
    worker_.start([self, generation, assignments, screens = DesktopScreen::all(), done = std::move(done),
                   answered = std::move(answered)] {
        DesktopPicture& backend = DesktopPicture::shared();
        backend.screens = screens;
        const QStringList errors = backend.set(assignments);
        // Runs before the generation check, so it is heard even when settle() makes the main
        // thread drop this result.
        if (answered) answered(errors);
        deliverOnMainThread(self, [generation, assignments, errors, done](AsyncDesktopPicture& me) {
            if (generation != me.generation_) return;
            // Errors pair with assignments by index: with errors {"", "refused"} only the first
            // screen's path is remembered, and the second keeps its earlier answer.
            for (qsizetype i = 0; i < assignments.size(); ++i)
                if (errors.value(i).isEmpty()) me.remember(key(assignments[i].screen), assignments[i].path);
            if (done) done(errors);
        });
    });
}

void AsyncDesktopPicture::ask(const DesktopScreen& screen, CurrentDone done) {
    const QString k = key(screen);
    // Read before asking_[k] below, which inserts the entry and would make every question look
    // underway.
    const bool underway = asking_.contains(k);
    QList<CurrentDone>& waiting = asking_[k];
    if (done) waiting << std::move(done);
    if (underway) return;
    QPointer<AsyncDesktopPicture> self(this);
    const quint64 generation = generation_;
    worker_.start([self, generation, screen, k, screens = DesktopScreen::all()] {
        DesktopPicture& backend = DesktopPicture::shared();
        backend.screens = screens;
        const std::optional<QString> path = backend.current(screen);
        deliverOnMainThread(self, [generation, k, path](AsyncDesktopPicture& me) {
            if (generation != me.generation_) return;
            // Taken out before the callbacks run, so a callback that asks about this screen again
            // starts a new job instead of joining a finished one.
            const QList<CurrentDone> waiting = me.asking_.take(k);
            me.remember(k, path);
            for (const CurrentDone& d : waiting) d(path);
        });
    });
}

void AsyncDesktopPicture::askShowsNoPicture(std::function<void(bool)> done) {
    QPointer<AsyncDesktopPicture> self(this);
    const quint64 generation = generation_;
    worker_.start([self, generation, screens = DesktopScreen::all(), done = std::move(done)] {
        DesktopPicture& backend = DesktopPicture::shared();
        backend.screens = screens;
        const bool none = backend.showsNoPicture();
        deliverOnMainThread(self, [generation, none, done](AsyncDesktopPicture& me) {
            if (generation == me.generation_ && done) done(none);
        });
    });
}

std::optional<QString> AsyncDesktopPicture::known(const DesktopScreen& screen) const {
    const auto it = known_.constFind(key(screen));
    return it == known_.cend() ? std::nullopt : it->path;
}

std::optional<QString> AsyncDesktopPicture::keptFresh(const DesktopScreen& screen, int maxAgeMs) {
    const auto it = known_.constFind(key(screen));
    // Only queues the question, so the old answer is returned now and changed() tells of a
    // different one. An entry without a path still counts as an answer and is not asked again
    // until it expires.
    if (it == known_.cend() || it->age.hasExpired(maxAgeMs)) ask(screen);
    return known(screen);
}

void AsyncDesktopPicture::remember(const QString& k, const std::optional<QString>& path) {
    Known& entry = known_[k];
    // A new entry's timer has not started, so the first answer emits changed() even when it holds
    // no path.
    const bool differs = !entry.age.isValid() || entry.path != path;
    entry.path = path;
    entry.age.start();
    if (differs) emit changed();
}

void AsyncDesktopPicture::settle() {
    ++generation_;
    worker_.clear();
    // Set before the wait below, which has no time limit, so that a hung tool cannot block it;
    // reset only once the worker is idle, so later calls run normally.
    DesktopRunner::setAbandoned(true);
    worker_.waitForDone();
    DesktopRunner::setAbandoned(false);
    known_.clear();
    // The waiting callbacks are dropped uncalled. A leftover entry would make ask() believe a job
    // is underway and never queue another for that screen.
    asking_.clear();
}

}  // namespace kb
