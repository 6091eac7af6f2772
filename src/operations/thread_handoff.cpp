#include "operations/thread_handoff.hpp"

#include <utility>

namespace kestro {
namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 18;
// Blocks queued at most: the writing side waits beyond, so memory stays bounded.
constexpr std::size_t kMostQueued = 4;

}  // namespace

ThreadHandoff::ThreadHandoff(ByteSink& downstream, std::function<void()> finish)
    : downstream_(downstream), finish_(std::move(finish)), worker_([this] { Work(); }) {
  filling_.reserve(kBlockSize);
}

ThreadHandoff::~ThreadHandoff() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!closed_) abandoned_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void ThreadHandoff::Write(std::string_view bytes) {
  // A piece bigger than a block, such as a long line, is carried in blocks too: only the
  // block being filled is copied into.
  while (!bytes.empty()) {
    const std::size_t room = kBlockSize > filling_.size() ? kBlockSize - filling_.size() : 0;
    const std::string_view part = bytes.substr(0, room);
    filling_.append(part);
    bytes.remove_prefix(part.size());
    if (filling_.size() >= kBlockSize) {
      std::unique_lock<std::mutex> lock(mutex_);
      HandBlock(lock);
    }
  }
}

void ThreadHandoff::Close() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!filling_.empty()) HandBlock(lock);
    closed_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return finished_; });
  }
  ThrowIfFailed();
}

void ThreadHandoff::HandBlock(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return queued_.size() < kMostQueued || finished_; });
  if (finished_) {
    lock.unlock();
    ThrowIfFailed();
    return;
  }
  queued_.push_back(std::move(filling_));
  changed_.notify_all();
  if (spare_.empty()) {
    filling_ = std::string();
    filling_.reserve(kBlockSize);
  } else {
    filling_ = std::move(spare_.back());
    spare_.pop_back();
  }
}

void ThreadHandoff::Work() {
  try {
    for (;;) {
      std::string block;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !queued_.empty() || closed_ || abandoned_; });
        if (abandoned_) break;
        if (queued_.empty()) break;  // closed, and everything taken
        block = std::move(queued_.front());
        queued_.pop_front();
        changed_.notify_all();
      }
      downstream_.Write(block);
      block.clear();
      const std::lock_guard<std::mutex> lock(mutex_);
      spare_.push_back(std::move(block));
    }
    bool closed = false;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      closed = closed_ && !abandoned_;
    }
    if (closed) finish_();
  } catch (...) {
    const std::lock_guard<std::mutex> lock(mutex_);
    error_ = std::current_exception();
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  finished_ = true;
  changed_.notify_all();
}

void ThreadHandoff::ThrowIfFailed() {
  std::exception_ptr error;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    error = error_;
  }
  if (error) std::rethrow_exception(error);
}

}  // namespace kestro
