#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/DataFiles.h"

namespace Assets::Scripts {

// Writes the support log's lines on a thread of its own, so that a save costs the game's frame only
// the hand-over. It keeps the file's lines in memory after reading the file once, appends each batch
// and, once the file holds more than its limit, rewrites it with its newest lines. A batch that cannot
// be appended is kept and written before the next one. Problems are collected as console texts for the
// main thread to report.
class SupportLogWriter {
public:
    SupportLogWriter(platform::DataFiles files, std::string fileName, std::size_t maxLineCount);
    ~SupportLogWriter(); // finishes the work handed over
    SupportLogWriter(const SupportLogWriter&) = delete;
    SupportLogWriter& operator=(const SupportLogWriter&) = delete;

    // Hands over a batch of lines (each ending in a line break); `deleteFirst` deletes the file first.
    void Submit(std::string text, bool deleteFirst);
    // Waits until every batch handed over is written (or has failed).
    void Flush();
    // The problems met since the last call, oldest first.
    std::vector<std::string> TakeWarnings();

    const platform::DataFiles& Files() const { return _files; }

private:
    struct Batch {
        std::string text;
        bool deleteFirst = false;
    };

    void Run();
    void Write(Batch batch);

    platform::DataFiles _files;
    const std::string _fileName;
    const std::size_t _maxLineCount;

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Batch> _queue;
    bool _busy = false;
    bool _stop = false;
    std::vector<std::string> _warnings;

    // Owned by the writer thread.
    std::optional<std::deque<std::string>> _lines; // the file's lines, once read
    std::string _unwritten;                        // a batch whose append failed

    std::thread _thread; // last: starts once everything above is in place
};

} // namespace Assets::Scripts
