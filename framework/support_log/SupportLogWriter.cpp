/*
 * Owns one thread that appends batches of log text to a file and trims it to a maximum number of
 * lines. Submit queues a batch and returns at once; Run takes batches in order and passes each to
 * Write, which keeps a copy of the file's lines in memory so that it need not reread the file for
 * each batch. The mutex guards the queue, the flags and the warnings, while the file, _lines and
 * _unwritten are used by Write on the thread alone. Flush waits for the thread to go idle.
 */
#include "framework/support_log/SupportLogWriter.h"

#include <exception>
#include <utility>

namespace Assets::Scripts {

namespace {

constexpr const char* kSaveFailed = "Can't save support log!";
constexpr const char* kSpliceFailed = "Can't splice support log!";

// Splits as the data files read lines: at "\n", "\r\n" or "\r", without an empty line after a final
// break.
void AppendLines(std::string_view text, std::deque<std::string>& lines) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            return;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        // Treats "\r\n" as one break: "a\r\nb\n" gives "a" and "b", where without this skip an
        // empty line would appear between them.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
            ++start;
        }
    }
}

} // namespace

// Run may start before this constructor returns, so the members it uses must be initialised before
// _thread, an order set by their declaration in the class.
SupportLogWriter::SupportLogWriter(platform::DataFiles files, std::string fileName, std::size_t maxLineCount)
    : _files(std::move(files)), _fileName(std::move(fileName)), _maxLineCount(maxLineCount),
      _thread([this] { Run(); }) {}

// Blocks until every queued batch has been handled, since Run checks for an empty queue before it
// stops.
SupportLogWriter::~SupportLogWriter() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    _thread.join();
}

void SupportLogWriter::Submit(std::string text, bool deleteFirst) {
    {
        std::lock_guard lock(_mutex);
        _queue.push_back({std::move(text), deleteFirst});
    }
    _wake.notify_one();
}

void SupportLogWriter::Flush() {
    std::unique_lock lock(_mutex);
    // An empty queue is not enough: the last batch leaves it before it is written, and _busy
    // covers that gap.
    _idle.wait(lock, [this] { return _queue.empty() && !_busy; });
}

std::vector<std::string> SupportLogWriter::TakeWarnings() {
    std::lock_guard lock(_mutex);
    return std::exchange(_warnings, {});
}

void SupportLogWriter::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
        if (_queue.empty()) {
            return; // stopping, and everything handed over is written
        }
        Batch batch = std::move(_queue.front());
        _queue.pop_front();
        _busy = true;
        // Released during file work so that Submit does not wait for the disk, and because warn in
        // Write locks the same mutex and would otherwise deadlock.
        lock.unlock();
        Write(std::move(batch));
        lock.lock();
        _busy = false;
        if (_queue.empty()) {
            _idle.notify_all();
        }
    }
}

void SupportLogWriter::Write(Batch batch) {
    auto warn = [this](const char* text) {
        std::lock_guard lock(_mutex);
        _warnings.emplace_back(text);
    };
    try {
        if (batch.deleteFirst) {
            (void)_files.Delete(_fileName);
            _lines.emplace();
        }
        // Text from a failed append goes in front of the new batch, which keeps the lines in
        // order.
        std::string text = std::move(_unwritten);
        _unwritten.clear();
        text += batch.text;
        if (text.empty()) {
            return;
        }
        if (!_lines) {
            // Read once; from then on the lines in memory follow the file.
            auto read = _files.Exists(_fileName) ? _files.ReadAllLines(_fileName)
                                                 : platform::Result<std::vector<std::string>>::Ok({});
            if (read) {
                _lines.emplace(std::make_move_iterator(read.Value().begin()),
                               std::make_move_iterator(read.Value().end()));
            }
        }
        if (!_files.AppendAllText(_fileName, text)) {
            _unwritten = std::move(text);
            warn(kSaveFailed);
            return;
        }
        // This read already contains the text just appended, so AppendLines runs only in the other
        // branch; doing both would count those lines twice.
        if (!_lines) {
            // The file could not be read before: read it whole now.
            auto read = _files.ReadAllLines(_fileName);
            if (!read) {
                warn(kSpliceFailed);
                return;
            }
            _lines.emplace(std::make_move_iterator(read.Value().begin()),
                           std::make_move_iterator(read.Value().end()));
        } else {
            AppendLines(text, *_lines);
        }
        if (_lines->size() <= _maxLineCount) {
            return;
        }
        // Drops the oldest lines from the front: with 22,005 lines and a limit of 22,000, the
        // first 5 go. The size check above keeps the iterator in range.
        _lines->erase(_lines->begin(), _lines->end() - static_cast<std::ptrdiff_t>(_maxLineCount));
        const std::vector<std::string> kept(_lines->begin(), _lines->end());
        if (!_files.WriteAllLines(_fileName, kept)) {
            warn(kSpliceFailed);
            _lines.reset(); // the file is longer than the lines in memory: read it again next time
        }
    } catch (const std::exception&) {
        warn(kSaveFailed);
    }
}

} // namespace Assets::Scripts
