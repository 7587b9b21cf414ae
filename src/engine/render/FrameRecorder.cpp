#include "render/FrameRecorder.h"

#include <cstring>
#include <type_traits>

#include "render/Mesh.h"
#include "render/Texture.h"

namespace engine {
namespace {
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

// Reads the records back in the order they were written.
struct Reader {
  const std::uint8_t* at;
  template <class T>
  T Get() {
    T v;
    std::memcpy(&v, at, sizeof v);
    at += sizeof v;
    return v;
  }
  // An array written by PutArray, copied out (the record keeps no alignment).
  template <class T>
  std::vector<T> Array() {
    const auto bytes = static_cast<std::size_t>(Get<std::uint64_t>());
    std::vector<T> v(bytes / sizeof(T));
    if (bytes) std::memcpy(v.data(), at, bytes);
    at += bytes;
    return v;
  }
  Mesh& GetMesh() {
    auto* m = Get<Mesh*>();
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

void FrameRecorder::PutArray(const void* data, std::size_t bytes) {
  Put(static_cast<std::uint64_t>(bytes));
  const auto* p = static_cast<const std::uint8_t*>(data);
  current_.insert(current_.end(), p, p + bytes);
}

void FrameRecorder::PutMesh(const Mesh& mesh) {
  Put(&mesh);
  Put(mesh.serial);
  Put(mesh.version);
}

void FrameRecorder::PutTexture(const Texture* texture) {
  Put(texture);
  Put(texture ? texture->serial : std::uint64_t{0});
  Put(texture ? texture->revision : std::uint32_t{0});
}

void FrameRecorder::PutState(const DrawState& s) {
  Put(static_cast<std::uint8_t>(s.blend));
  Put(static_cast<std::uint8_t>(s.lit | s.fog << 1 | s.cullBack << 2 | s.depthTest << 3 |
                                s.depthWrite << 4 | s.repeat << 5 | s.mips << 6 |
                                s.glyphEffects << 7));
}

void FrameRecorder::BeginFrame(int width, int height) {
  previous_.swap(current_);
  if (forget_) previous_.clear();
  forget_ = false;
  current_.clear();
  Put(Op::Begin);
  Put(width);
  Put(height);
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

void FrameRecorder::UploadInstances(const std::vector<InstanceData>& instances) {
  Put(Op::Instances);
  PutArray(instances.data(), instances.size() * sizeof(InstanceData));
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
  PutArray(ranges, count * sizeof(IndexRange));
}

void FrameRecorder::UploadDynamic(const std::vector<Vertex>& vertices,
                                  const std::vector<std::uint32_t>& indices) {
  Put(Op::Dynamic);
  PutArray(vertices.data(), vertices.size() * sizeof(Vertex));
  PutArray(indices.data(), indices.size() * sizeof(std::uint32_t));
}

void FrameRecorder::DrawDynamic(Texture* texture, const DrawState& state, std::size_t firstIndex,
                                std::size_t count) {
  Put(Op::DrawDynamic);
  PutTexture(texture);
  PutState(state);
  Put(static_cast<std::uint64_t>(firstIndex));
  Put(static_cast<std::uint64_t>(count));
}

void FrameRecorder::Replay(GpuDevice& device) const {
  Reader r{current_.data()};
  const std::uint8_t* end = current_.data() + current_.size();
  while (r.at < end) {
    switch (r.Get<Op>()) {
      case Op::Begin: {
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
      case Op::Instances: {
        device.UploadInstances(r.Array<InstanceData>());
        break;
      }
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
        const std::vector<IndexRange> ranges = r.Array<IndexRange>();
        device.DrawMeshRanges(mesh, texture, state, instance, ranges.data(), ranges.size());
        break;
      }
      case Op::Dynamic: {
        const std::vector<Vertex> vertices = r.Array<Vertex>();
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

}  // namespace engine
