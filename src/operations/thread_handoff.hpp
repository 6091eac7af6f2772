// Bytes carried between threads in blocks, so that two parts of a run work at once: to a
// sink that takes them on a thread of its own (the later half of a chain of steps, the
// encoding of an output), or from a producer that makes them on one (the decoding of an
// input).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "operations/line_feed.hpp"

namespace kestro {

// How a run uses threads: all its work on the calling one (the plain way), or, so that two
// cores share the work, the decoding of an input and the encoding of an output that are not
// Windows-1251 on threads of their own, and the later half of a chain of steps on another.
enum class RunThreads { kOne, kTwo };

class ThreadHandoff final : public ByteSink {
 public:
  // The bytes carried at once.
  static constexpr std::size_t kBlockSize = std::size_t{1} << 18;

  // Starts the other thread, which writes every byte written here to `downstream`, in the
  // same order, and calls `finish` after the last.
  ThreadHandoff(ByteSink& downstream, std::function<void()> finish);
  // Without Close(), the other thread drops what is left and ends; either way it is joined.
  ~ThreadHandoff();
  ThreadHandoff(const ThreadHandoff&) = delete;
  ThreadHandoff& operator=(const ThreadHandoff&) = delete;

  // Throws the other thread's error, once it has had one.
  void Write(std::string_view bytes) override;
  // A line and CR LF: the common short line in one step.
  void WriteLine(std::string_view line) override {
    if (line.size() + kLineEnd.size() < kBlockSize - filling_.size()) {
      filling_.append(line);
      filling_.append(kLineEnd);
      return;
    }
    Write(line);
    Write(kLineEnd);
  }
  // Hands over the rest, waits until the other thread has finished, and throws its error.
  void Close();

 private:
  // Queues the block being filled, waiting while the other thread is far behind.
  void HandBlock(std::unique_lock<std::mutex>& lock);
  // The other thread: takes the blocks in order until the end.
  void Work();
  void ThrowIfFailed();

  ByteSink& downstream_;
  std::function<void()> finish_;
  std::string filling_;  // the block being written; only this side touches it

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> queued_;  // full blocks, oldest first
  std::vector<std::string> spare_;  // emptied blocks for reuse
  bool closed_ = false;             // no block follows the queued ones
  bool abandoned_ = false;          // the writing side gave up
  bool finished_ = false;           // the other thread is done, or failed
  std::exception_ptr error_;

  std::thread worker_;  // last: it starts once everything above is in place
};

// Bytes that `produce` writes on a thread of its own, taken here in the same order.
class ThreadedSource {
 public:
  // Starts the other thread, which runs `produce` with a sink.
  explicit ThreadedSource(std::function<void(ByteSink&)> produce);
  // Stops the other thread if it is still producing (its next block is refused), and joins
  // it.
  ~ThreadedSource();
  ThreadedSource(const ThreadedSource&) = delete;
  ThreadedSource& operator=(const ThreadedSource&) = delete;

  // The next bytes, valid until the next call; empty once `produce` has returned and
  // everything is taken. Throws the error `produce` ended with.
  std::string_view Take();

 private:
  class BlockSink;
  // Queues the block being filled, waiting while this side is far behind; false when this
  // side has given up.
  bool HandBlock();
  void Work();

  std::function<void(ByteSink&)> produce_;
  std::string filling_;   // the block being written; only the other thread touches it
  std::string taken_;     // the block Take() returned last; only this side touches it
  bool holding_ = false;  // taken_ holds such a block

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> queued_;  // full blocks, oldest first
  std::vector<std::string> spare_;  // emptied blocks for reuse
  bool abandoned_ = false;          // this side gave up
  bool finished_ = false;           // `produce` returned, or failed
  std::exception_ptr error_;

  std::thread worker_;  // last: it starts once everything above is in place
};

}  // namespace kestro
