// SequenceFramePool: recycles the memory of sequence coroutine frames, so starting a sequence in a
// running fight reuses a frame an ended sequence gave back instead of asking the heap.
#pragma once

#include <cstddef>

namespace grapnel::sequence_frame_pool {

/// Frames are sorted into size classes of this many bytes; a freed frame serves any later frame
/// of its class.
inline constexpr std::size_t kSizeClassBytes = 64;
/// Frames larger than this go straight to the heap (no sequence of the game comes near it).
inline constexpr std::size_t kLargestPooledBytes = 4096;

/// Memory for a coroutine frame of `size` bytes: a parked frame of its size class, or new memory.
void* Allocate(std::size_t size);
/// Parks a frame made by Allocate with the same `size` for reuse (frames too large are freed).
void Free(void* frame, std::size_t size) noexcept;
/// Frees every parked frame; frames in use are untouched. Called when a scene unloads.
void ReleaseParked() noexcept;

/// Frames handed out and not yet given back, and frames parked for reuse, on this thread.
std::size_t FramesInUse();
std::size_t FramesParked();

}  // namespace grapnel::sequence_frame_pool
