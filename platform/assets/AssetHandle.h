#pragma once
// Handles to loaded assets. Every handle holds one reference until it is
// released; an asset nothing references can be unloaded.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace assets {

// How an asset's bytes become a T for AssetHandle::As<T>. Specialise it for a
// type, or give the type a static `std::shared_ptr<T> FromAsset(std::string_view bytes)`.
template <class T>
struct AssetDecoder {
  static std::shared_ptr<T> Decode(std::string_view bytes) { return T::FromAsset(bytes); }
};
template <>
struct AssetDecoder<std::string> {
  static std::shared_ptr<std::string> Decode(std::string_view bytes) {
    return std::make_shared<std::string>(bytes);
  }
};

namespace detail {

// One asset in memory, shared by all its handles.
struct LoadedAsset {
  std::string location;
  std::string kind;
  std::string bytes;
  int refs = 0;
  // Decoded forms by type, made on first use and dropped with the asset.
  std::map<std::type_index, std::shared_ptr<void>> decoded;
};

struct HandleState {
  std::string location;
  std::shared_ptr<LoadedAsset> asset;  // null until loaded, after a failed load or after Release
  bool done = false;
  bool released = false;
  ~HandleState();
  void Release();
};

}  // namespace detail

// A reference to one loaded asset (copies share the reference). The reference
// is dropped by Release, or when the last copy goes away.
class AssetHandle {
 public:
  AssetHandle() = default;
  explicit AssetHandle(std::shared_ptr<detail::HandleState> state) : state_(std::move(state)) {}

  // Loaded and not released.
  bool valid() const { return state_ && state_->asset != nullptr; }
  // The load has ended (well or not). Synchronous loads are done at once.
  bool isDone() const { return !state_ || state_->done; }
  float progress() const { return isDone() ? 1.f : 0.f; }
  const std::string& location() const;
  const std::string& kind() const;

  // Empty when not valid.
  std::string_view Text() const;
  const std::string& Bytes() const;
  // The asset decoded as T (see AssetDecoder); null when not valid or not decodable.
  template <class T>
  std::shared_ptr<const T> As() const {
    if (!valid()) return nullptr;
    auto& slot = state_->asset->decoded[std::type_index(typeid(T))];
    if (!slot) slot = AssetDecoder<T>::Decode(state_->asset->bytes);
    return std::static_pointer_cast<const T>(slot);
  }

  // Drops this handle's reference; later calls do nothing.
  void Release();

 private:
  std::shared_ptr<detail::HandleState> state_;
};

}  // namespace assets
