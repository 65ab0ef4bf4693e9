// Collision layers: every scene object sits on one of 32 layers; masks select sets of them.
#pragma once

#include <cstdint>

namespace grapnel {

inline constexpr int kLayerCount = 32;
/// A layer mask with every layer set.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

/// The layer a SceneObject::layer value stands for; values outside 0..31 count as layer 0.
inline constexpr int ClampLayer(int layer) { return layer >= 0 && layer < kLayerCount ? layer : 0; }

/// The mask bit of a layer.
inline constexpr std::uint32_t LayerBit(int layer) { return 1u << ClampLayer(layer); }

}  // namespace grapnel
