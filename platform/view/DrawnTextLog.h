#pragma once
// What the text service draws, kept while a log is alive: tests read with it every text a face
// shows, its canvases included, as it was drawn (wrapped into lines, cut with "…").
#include <QStringList>

namespace kb::view {

class TextService;

// While one is alive, every text the text service draws on its thread is kept, in drawing order:
// a laid-out text as its lines joined by "\n", a canvas's line as it stands. One at a time per
// thread.
class DrawnTextLog {
public:
    DrawnTextLog();
    ~DrawnTextLog();
    DrawnTextLog(const DrawnTextLog&) = delete;
    DrawnTextLog& operator=(const DrawnTextLog&) = delete;
    const QStringList& texts() const { return texts_; }
    void clear() { texts_.clear(); }

private:
    friend class TextService;
    QStringList texts_;
};

}  // namespace kb::view
