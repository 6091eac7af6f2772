// Bytes carried from one thread to a sink that takes them on a thread of its own, so that
// the two halves of a chain of steps run at once.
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

class ThreadHandoff final : public ByteSink {
 public:
  // Starts the other thread, which writes every byte written here to `downstream`, in the
  // same order, and calls `finish` after the last.
  ThreadHandoff(ByteSink& downstream, std::function<void()> finish);
  // Without Close(), the other thread drops what is left and ends; either way it is joined.
  ~ThreadHandoff();
  ThreadHandoff(const ThreadHandoff&) = delete;
  ThreadHandoff& operator=(const ThreadHandoff&) = delete;

  // Throws the other thread's error, once it has had one.
  void Write(std::string_view bytes) override;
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

}  // namespace kestro
