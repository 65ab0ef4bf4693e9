// SequenceFramePool: one free list per size class, threaded through the parked frames themselves,
// so parking and reusing never allocate. Each thread keeps its own lists (tests may run scenes on
// several threads); a thread's parked frames are freed when it ends.
#include "platform/sequence_frame_pool.h"

#include <array>
#include <new>

namespace grapnel::sequence_frame_pool {
namespace {

constexpr std::size_t kClasses = kLargestPooledBytes / kSizeClassBytes;

struct ParkedFrame {
  ParkedFrame* next;
};

struct Lists {
  std::array<ParkedFrame*, kClasses> heads{};
  std::size_t in_use = 0;
  std::size_t parked = 0;

  ~Lists() { Release(); }
  void Release() noexcept {
    for (ParkedFrame*& head : heads)
      while (head) {
        ParkedFrame* frame = head;
        head = frame->next;
        ::operator delete(frame);
        --parked;
      }
  }
};

thread_local Lists lists;

/// The size class of a frame of `size` bytes (1 to kLargestPooledBytes): 0 for 1..64 bytes, and so on.
std::size_t ClassOf(std::size_t size) { return (size - 1) / kSizeClassBytes; }
bool Pooled(std::size_t size) { return size > 0 && size <= kLargestPooledBytes; }

}  // namespace

void* Allocate(std::size_t size) {
  ++lists.in_use;
  if (!Pooled(size)) return ::operator new(size);
  ParkedFrame*& head = lists.heads[ClassOf(size)];
  if (!head) return ::operator new((ClassOf(size) + 1) * kSizeClassBytes);
  ParkedFrame* frame = head;
  head = frame->next;
  --lists.parked;
  return frame;
}

void Free(void* frame, std::size_t size) noexcept {
  if (!frame) return;
  --lists.in_use;
  if (!Pooled(size)) {
    ::operator delete(frame);
    return;
  }
  ParkedFrame*& head = lists.heads[ClassOf(size)];
  head = ::new (frame) ParkedFrame{head};
  ++lists.parked;
}

void ReleaseParked() noexcept { lists.Release(); }

std::size_t FramesInUse() { return lists.in_use; }
std::size_t FramesParked() { return lists.parked; }

}  // namespace grapnel::sequence_frame_pool
