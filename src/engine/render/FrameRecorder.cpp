/*
 * Serialises each drawing call as a one-byte tag and its raw arguments into one byte buffer, so
 * that comparing frames is comparing bytes. BeginFrame keeps the last record for comparison and
 * opens the first segment, Layer closes one segment and opens the next, and EndFrame matches
 * cacheable segments against the frame before and updates their counts in kept_. Replay relies on
 * those counts, so it comes after EndFrame; it sends each segment through Play, straight to the
 * screen or into a layer. The Put functions and Reader must agree field by field, since the record
 * holds no sizes but array counts.
 */
#include "render/FrameRecorder.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "render/Mesh.h"
#include "render/Texture.h"

namespace engine {
namespace {
// The tag that opens a record. Play picks the fields to read by it, so a new call needs a value
// here, a writer and a case in Play that reads the same types in the same order.
enum class Op : std::uint8_t {
  Begin,
  Viewport,
  Scissor,
  Clear,
  View,
  Instances,
  Mesh,
  MeshRanges,
  Dynamic,
  DrawDynamic
};

// The records are compared as bytes: only types without padding go in whole.
static_assert(sizeof(Rect2) == 4 * sizeof(float));
static_assert(sizeof(Color) == 4 * sizeof(float));
static_assert(sizeof(ViewUniforms) == sizeof(Mat4) + 5 * sizeof(Vec3) + 4 * sizeof(float));
static_assert(sizeof(InstanceData) == sizeof(Mat4) + 2 * sizeof(Vec4));
static_assert(sizeof(Vertex) == 8 * sizeof(float) + 4);
static_assert(sizeof(IndexRange) == 2 * sizeof(std::uint32_t));

// Whole records of this alignment: a camera's calls start on it, so that the padding before an
// array, and so the bytes of the camera's calls, do not depend on what came before them.
constexpr std::size_t kRecordAlign = alignof(std::max_align_t);

// Rounds up to a multiple of align, leaving exact multiples alone: 13 with align 8 gives 20 / 8 *
// 8 = 16, and 16 stays 16.
std::size_t AlignUp(std::size_t at, std::size_t align) {
  return (at + align - 1) / align * align;
}

// Reads the records back in the order they were written.
struct Reader {
  // Start of the whole record, not of the segment: padding is worked out from offsets into the
  // buffer, as PutArray does it.
  const std::uint8_t* base;
  const std::uint8_t* at;
  template <class T>
  T Get() {
    T v;
    // Copied out rather than cast in place, because one-byte tags leave the fields after them
    // unaligned.
    std::memcpy(&v, at, sizeof v);
    at += sizeof v;
    return v;
  }
  // An array written by PutArray, where it lies in the record.
  template <class T>
  std::span<const T> Array() {
    // The count is read first, then the padding is skipped. The span points into the record, so it
    // holds only until the buffer is next written to.
    const auto n = static_cast<std::size_t>(Get<std::uint64_t>());
    at = base + AlignUp(static_cast<std::size_t>(at - base), alignof(T));
    const auto* items = reinterpret_cast<const T*>(at);
    at += n * sizeof(T);
    return {items, n};
  }
  Mesh& GetMesh() {
    auto* m = Get<Mesh*>();
    // Steps over the exact widths PutMesh wrote; these two values serve the comparison of frames,
    // not the playing.
    at += sizeof(std::uint64_t) + sizeof(std::uint32_t);  // serial, version
    return *m;
  }
  Texture* GetTexture() {
    auto* t = Get<Texture*>();
    at += sizeof(std::uint64_t) + sizeof(std::uint32_t);
    return t;
  }
  DrawState GetState() {
    DrawState s;
    s.blend = static_cast<BlendMode>(Get<std::uint8_t>());
    // The bit order mirrors PutState; a flag moved in one must move in the other.
    const auto bits = Get<std::uint8_t>();
    s.lit = bits & 1;
    s.fog = bits & 2;
    s.cullBack = bits & 4;
    s.depthTest = bits & 8;
    s.depthWrite = bits & 16;
    s.repeat = bits & 32;
    s.mips = bits & 64;
    s.glyphEffects = bits & 128;
    return s;
  }
};

}  // namespace

template <class T>
void FrameRecorder::Put(const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
  current_.insert(current_.end(), p, p + sizeof value);
}

template <class T>
void FrameRecorder::PutArray(std::span<const T> items) {
  static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= kRecordAlign);
  Put(static_cast<std::uint64_t>(items.size()));
  // Padding is filled with zeros so that equal calls give equal bytes. With a tag at offset 0 and
  // the count in bytes 1 to 8, a type aligned to 4 starts at 12, after three zeros.
  current_.resize(AlignUp(current_.size(), alignof(T)), 0);
  const auto* p = reinterpret_cast<const std::uint8_t*>(items.data());
  current_.insert(current_.end(), p, p + items.size_bytes());
}

void FrameRecorder::PutMesh(const Mesh& mesh) {
  Put(&mesh);
  Put(mesh.serial);
  Put(mesh.version);
}

void FrameRecorder::PutTexture(const Texture* texture) {
  Put(texture);
  // No texture still writes both fields, as zeros, so the reader can skip the same number of bytes
  // either way.
  Put(texture ? texture->serial : std::uint64_t{0});
  Put(texture ? texture->revision : std::uint32_t{0});
}

// Also marks the open segment as needing depth, so a segment must be open: BeginFrame has to come
// before any draw.
void FrameRecorder::PutState(const DrawState& s) {
  // Without a draw that writes depth, a camera's layer needs no depth buffer: against a cleared
  // one every test passes.
  if (s.depthTest && s.depthWrite) segments_.back().depth = true;
  Put(static_cast<std::uint8_t>(s.blend));
  // One bit per flag: lit and depthTest alone give 1 + 8 = 9.
  Put(static_cast<std::uint8_t>(s.lit | s.fog << 1 | s.cullBack << 2 | s.depthTest << 3 |
                                s.depthWrite << 4 | s.repeat << 5 | s.mips << 6 |
                                s.glyphEffects << 7));
}

void FrameRecorder::BeginFrame(int width, int height) {
  // Swapping keeps both buffers' capacity, so clearing below lets the next record reuse memory
  // already allocated.
  previous_.swap(current_);
  previousSegments_.swap(segments_);
  // Forget sets both flags, so a call in the middle of a frame marks that frame and the one begun
  // next; the one after compares normally again.
  stale_ = forget_;
  forget_ = false;
  current_.clear();
  segments_.clear();
  // What comes before the first camera (the frame's start, the clear of a screen without one)
  // is played as it is.
  segments_.push_back({});
  Put(Op::Begin);
  Put(width);
  Put(height);
}

void FrameRecorder::Layer(std::uint64_t key, const Rect2& pixels, bool cacheable, bool opaque) {
  // The end is taken before the padding, which so belongs to no segment: with an alignment of 16,
  // one ending at 53 is followed by one beginning at 64.
  segments_.back().end = current_.size();
  current_.resize(AlignUp(current_.size(), kRecordAlign), 0);  // between the two: never read
  segments_.push_back({key, pixels, cacheable, opaque, false, current_.size(), 0});
}

void FrameRecorder::SetViewport(const Rect2& pixels) {
  Put(Op::Viewport);
  Put(pixels);
}

void FrameRecorder::SetScissor(const Rect2& pixels) {
  Put(Op::Scissor);
  Put(pixels);
}

void FrameRecorder::Clear(bool color, const Color& c, bool depth) {
  Put(Op::Clear);
  Put(static_cast<std::uint8_t>(color | depth << 1));
  Put(c);
}

void FrameRecorder::SetView(const ViewUniforms& view) {
  Put(Op::View);
  Put(view);
}

void FrameRecorder::UploadInstances(std::span<const InstanceData> instances) {
  Put(Op::Instances);
  PutArray(instances);
}

void FrameRecorder::DrawMesh(Mesh& mesh, Texture* texture, const DrawState& state,
                             std::size_t firstInstance, std::size_t count, std::size_t firstIndex,
                             std::size_t indexCount) {
  Put(Op::Mesh);
  PutMesh(mesh);
  PutTexture(texture);
  PutState(state);
  for (std::size_t v : {firstInstance, count, firstIndex, indexCount})
    Put(static_cast<std::uint64_t>(v));
}

void FrameRecorder::DrawMeshRanges(Mesh& mesh, Texture* texture, const DrawState& state,
                                   std::size_t instance, const IndexRange* ranges,
                                   std::size_t count) {
  Put(Op::MeshRanges);
  PutMesh(mesh);
  PutTexture(texture);
  PutState(state);
  Put(static_cast<std::uint64_t>(instance));
  PutArray(std::span<const IndexRange>(ranges, count));
}

void FrameRecorder::UploadDynamic(std::span<const Vertex> vertices,
                                  std::span<const std::uint32_t> indices) {
  Put(Op::Dynamic);
  PutArray(vertices);
  PutArray(indices);
}

void FrameRecorder::DrawDynamic(Texture* texture, const DrawState& state, std::size_t firstIndex,
                                std::size_t count) {
  Put(Op::DrawDynamic);
  PutTexture(texture);
  PutState(state);
  Put(static_cast<std::uint64_t>(firstIndex));
  Put(static_cast<std::uint64_t>(count));
}

// Finds the camera's entry or adds one under a fresh id; ids are not handed out twice. Adding may
// move the entries, so a reference returned earlier must not be used after another call that adds.
FrameRecorder::Kept& FrameRecorder::KeptFor(std::uint64_t key) {
  for (Kept& k : kept_)
    if (k.key == key) return k;
  kept_.push_back({key, nextId_++});
  return kept_.back();
}

void FrameRecorder::EndFrame() {
  segments_.back().end = current_.size();
  for (Kept& k : kept_) k.seen = false;
  for (const Segment& s : segments_) {
    if (!s.cacheable) continue;
    const auto same = [&](const Segment& p) {
      // Candidates are matched by key, not position, so a camera keeps its count when others come
      // or go before it. The four-iterator equal also fails on differing lengths.
      return p.key == s.key && p.cacheable && p.opaque == s.opaque &&
             std::memcmp(&p.pixels, &s.pixels, sizeof p.pixels) == 0 &&
             std::equal(previous_.begin() + static_cast<std::ptrdiff_t>(p.begin),
                        previous_.begin() + static_cast<std::ptrdiff_t>(p.end),
                        current_.begin() + static_cast<std::ptrdiff_t>(s.begin),
                        current_.begin() + static_cast<std::ptrdiff_t>(s.end));
    };
    Kept& k = KeptFor(s.key);
    k.seen = true;
    if (std::any_of(previousSegments_.begin(), previousSegments_.end(), same)) {
      // A camera first seen in frame 1 and unchanged since has rest 1 in frame 2 and reaches 30 in
      // frame 31, the first frame in which Replay may give it a layer.
      ++k.rest;
    } else {
      k.rest = 0;
      k.layered = false;  // its layer shows what it drew before: let go of it as it is played
    }
  }
}

void FrameRecorder::Play(GpuDevice& device, std::size_t begin, std::size_t end) const {
  Reader r{current_.data(), current_.data() + begin};
  const std::uint8_t* const stop = current_.data() + end;
  while (r.at < stop) {
    switch (r.Get<Op>()) {
      case Op::Begin: {
        // Read into a local first: the order in which arguments are evaluated is unspecified, so
        // two reads in one call could swap width and height. The other cases with several reads do
        // the same.
        const int w = r.Get<int>();
        device.BeginFrame(w, r.Get<int>());
        break;
      }
      case Op::Viewport:
        device.SetViewport(r.Get<Rect2>());
        break;
      case Op::Scissor:
        device.SetScissor(r.Get<Rect2>());
        break;
      case Op::Clear: {
        const auto bits = r.Get<std::uint8_t>();
        device.Clear(bits & 1, r.Get<Color>(), bits & 2);
        break;
      }
      case Op::View:
        device.SetView(r.Get<ViewUniforms>());
        break;
      case Op::Instances:
        device.UploadInstances(r.Array<InstanceData>());
        break;
      case Op::Mesh: {
        Mesh& mesh = r.GetMesh();
        Texture* texture = r.GetTexture();
        const DrawState state = r.GetState();
        std::size_t v[4];
        for (std::size_t& x : v) x = static_cast<std::size_t>(r.Get<std::uint64_t>());
        device.DrawMesh(mesh, texture, state, v[0], v[1], v[2], v[3]);
        break;
      }
      case Op::MeshRanges: {
        Mesh& mesh = r.GetMesh();
        Texture* texture = r.GetTexture();
        const DrawState state = r.GetState();
        const auto instance = static_cast<std::size_t>(r.Get<std::uint64_t>());
        const std::span<const IndexRange> ranges = r.Array<IndexRange>();
        device.DrawMeshRanges(mesh, texture, state, instance, ranges.data(), ranges.size());
        break;
      }
      case Op::Dynamic: {
        const std::span<const Vertex> vertices = r.Array<Vertex>();
        device.UploadDynamic(vertices, r.Array<std::uint32_t>());
        break;
      }
      case Op::DrawDynamic: {
        Texture* texture = r.GetTexture();
        const DrawState state = r.GetState();
        const auto first = static_cast<std::size_t>(r.Get<std::uint64_t>());
        device.DrawDynamic(texture, state, first, static_cast<std::size_t>(r.Get<std::uint64_t>()));
        break;
      }
    }
  }
}

int FrameRecorder::Replay(GpuDevice& device) {
  int reused = 0;
  // Layers of cameras gone, or that changed since they were drawn, first: their memory goes
  // before any new layer takes some.
  for (Kept& k : kept_)
    if (!k.seen || (!k.layered && k.rest == 0)) device.FreeLayer(k.id);
  // Only after the loop above, which still needs the ids of the cameras gone.
  std::erase_if(kept_, [](const Kept& k) { return !k.seen; });
  for (const Segment& s : segments_) {
    if (s.begin == s.end) continue;
    Kept* k = s.cacheable ? &KeptFor(s.key) : nullptr;
    // A stale frame bypasses the layers but leaves layered set, since the layer still matches the
    // camera's unchanged calls and can serve the next frame.
    if (!k || stale_ || k->rest < kRestFrames) {
      Play(device, s.begin, s.end);
      continue;
    }
    if (k->layered) {
      ++reused;
    } else {
      // If the device gives no layer, the calls go to the screen and layered stays false, so the
      // next replay tries again.
      if (!device.BeginLayer(k->id, s.pixels, s.depth)) {
        Play(device, s.begin, s.end);
        continue;
      }
      Play(device, s.begin, s.end);
      device.EndLayer();
      // A layer drawn in this replay is shown at once but not counted in the result; it counts
      // from the next one.
      k->layered = true;
    }
    device.DrawLayer(k->id, s.opaque);
  }
  return reused;
}

void FrameRecorder::FreeLayers(GpuDevice& device) {
  for (Kept& k : kept_) device.FreeLayer(k.id);
  // Forgets the rest counts too, so a camera must stay unchanged for kRestFrames again before it
  // gets a new layer.
  kept_.clear();
}

}  // namespace engine
