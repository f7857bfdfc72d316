// Background triangles of the sky and the horizon.
#include "engine/render/sky_polygon.h"

#include "engine/raster/clip.h"
#include "engine/raster/polygon_pipeline.h"
#include "engine/raster/view_transform.h"

namespace {
// A record entry of colour slot slot, light 0 and alpha 255 at the vertex's view position.
void set_vertex_of(PolygonVertex* v, const SkyViewVertex& s, int32_t slot) {
  *v = PolygonVertex{};
  v->x = s.x;
  v->y = s.y;
  v->z = s.z;
  v->r = static_cast<uint16_t>(((s.color >> 16) & 255) * 256);
  v->g = static_cast<uint16_t>(((s.color >> 8) & 255) * 256);
  v->b = static_cast<uint16_t>((s.color & 255) * 256);
  v->alpha = 255;
  v->slot = static_cast<uint16_t>(slot);
}
}  // namespace

void sky_vertices_in_view(const SkyVertex* in, int32_t count, SkyViewVertex* out) {
  for (int32_t i = 0; i < count; ++i) {
    SkyViewVertex& v = out[i];
    world_to_view(in[i].x, in[i].y, in[i].z, &v.x, &v.y, &v.z);
    v.color = in[i].color;
    v.flags = view_point_flags(v.x, v.y, v.z);
  }
}

void draw_sky_view_triangle(const SkyViewVertex& a, const SkyViewVertex& b, const SkyViewVertex& c, int32_t slot) {
  // The record's closing entry repeats a, so the flags of a, b and c are those of all four entries: the visibility
  // and clipping answers of draw_polygon_view. Saves transforming each shared corner again in every triangle
  // (three to six times) and the record of each triangle out of view: most of the horizon's and sky's.
  const uint32_t any = a.flags | b.flags | c.flags, all = a.flags & b.flags & c.flags;
  if (!view_flags_may_be_visible(any, all)) return;
  // Only the four entries the record holds are set (each cleared first): the pipeline never reads past the count.
  PolygonRecord rec;
  rec.count = 4;
  rec.tx_map = nullptr;
  set_vertex_of(&rec.vertices[0], a, slot);
  set_vertex_of(&rec.vertices[1], b, slot);
  set_vertex_of(&rec.vertices[2], c, slot);
  rec.vertices[3] = rec.vertices[0];
  draw_visible_polygon_view(&rec, (any & kViewOutside) != 0);
}
