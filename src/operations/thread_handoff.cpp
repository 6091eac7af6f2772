/*
 * Passes bytes between two threads in blocks of 256 KiB, through a queue guarded by one mutex and
 * one condition variable. ThreadHandoff pushes: its caller fills blocks, the worker writes them
 * downstream and runs `finish_` after Close(). ThreadedSource pulls: the worker runs `produce_`
 * and the caller collects the blocks with Take(). A block travels from the filling side through
 * the queue to the reader and returns by the spare list, its bytes being copied and written
 * outside the lock. An error on the worker is stored and rethrown on the caller's thread.
 */
#include "operations/thread_handoff.hpp"

#include <utility>

namespace kestro {
namespace {

constexpr std::size_t kBlockSize = ThreadHandoff::kBlockSize;
// Blocks queued at most: the writing side waits beyond, so memory stays bounded.
constexpr std::size_t kMostQueued = 4;

// An emptied block for reuse, or a new one.
std::string SpareBlock(std::vector<std::string>& spare) {
  // The callers hold their mutex here, since the other side refills `spare`.
  if (spare.empty()) {
    std::string block;
    block.reserve(kBlockSize);
    return block;
  }
  std::string block = std::move(spare.back());
  spare.pop_back();
  return block;
}

}  // namespace

ThreadHandoff::ThreadHandoff(ByteSink& downstream, std::function<void()> finish)
    : downstream_(downstream), finish_(std::move(finish)), worker_([this] { Work(); }) {
  filling_.reserve(kBlockSize);
}

ThreadHandoff::~ThreadHandoff() {
  {
    // Once Close() has set `closed_` there is nothing to abandon; before that, the flag also keeps
    // `finish_` from being called on partial output.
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
    // Starting from an empty block, a piece of 300000 bytes fills 262144 and leaves 37856 in the
    // next. Room is 0 when an earlier HandBlock threw and left the block full; the loop then
    // reaches HandBlock again, which throws once more.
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
    // ThrowIfFailed locks the same mutex, so holding it here would deadlock.
    lock.unlock();
    ThrowIfFailed();
    return;
  }
  queued_.push_back(std::move(filling_));
  changed_.notify_all();
  filling_ = SpareBlock(spare_);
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
  // Set after a failure too: a caller waiting in HandBlock or Close would otherwise never wake.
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

namespace {

// Thrown into `produce` when the taking side has given up, to end it early.
struct Abandoned {};

}  // namespace

class ThreadedSource::BlockSink final : public ByteSink {
 public:
  explicit BlockSink(ThreadedSource& source) : source_(source) {}
  void Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      std::string& filling = source_.filling_;
      const std::size_t room = kBlockSize > filling.size() ? kBlockSize - filling.size() : 0;
      const std::string_view part = bytes.substr(0, room);
      filling.append(part);
      bytes.remove_prefix(part.size());
      // Abandoned does not derive from std::exception, so a handler for that type inside
      // `produce_` lets it through.
      if (filling.size() >= kBlockSize && !source_.HandBlock()) throw Abandoned{};
    }
  }

 private:
  ThreadedSource& source_;
};

ThreadedSource::ThreadedSource(std::function<void(ByteSink&)> produce)
    : produce_(std::move(produce)), worker_([this] { Work(); }) {}

ThreadedSource::~ThreadedSource() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    abandoned_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

std::string_view ThreadedSource::Take() {
  std::unique_lock<std::mutex> lock(mutex_);
  // The view handed out last ends here: its block is cleared and goes back for reuse. On the first
  // call there is none, and `holding_` keeps an empty string out of the spare list.
  if (holding_) {
    taken_.clear();
    spare_.push_back(std::move(taken_));
    holding_ = false;
  }
  changed_.wait(lock, [this] { return !queued_.empty() || finished_; });
  // Blocks queued before a failure are delivered first, the error after them. A queued block is
  // never empty, so an empty view can only mean the end.
  if (queued_.empty()) {
    if (error_) std::rethrow_exception(error_);
    return {};
  }
  taken_ = std::move(queued_.front());
  holding_ = true;
  queued_.pop_front();
  changed_.notify_all();
  return taken_;
}

bool ThreadedSource::HandBlock() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return queued_.size() < kMostQueued || abandoned_; });
  if (abandoned_) return false;
  queued_.push_back(std::move(filling_));
  changed_.notify_all();
  filling_ = SpareBlock(spare_);
  return true;
}

void ThreadedSource::Work() {
  std::exception_ptr error;
  try {
    filling_.reserve(kBlockSize);
    BlockSink sink(*this);
    produce_(sink);
    if (!filling_.empty() && !HandBlock()) throw Abandoned{};
  } catch (const Abandoned&) {
    // The taking side gave up; nobody waits for the rest.
  } catch (...) {
    error = std::current_exception();
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  // Stored under the same lock as `finished_`, so Take() cannot see the end without its error.
  error_ = error;
  finished_ = true;
  changed_.notify_all();
}

}  // namespace kestro
