#include "SampleLesson.h"

#include <cairo.h>

#include <cmath>

#include "Common/Paths.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/meeting/MeetClient.h"

namespace Gallery {
namespace {

// A picture of the lesson drawn for the gallery, saved where the class-information task keeps
// its copies.
std::wstring DrawPicture(int meetingId, const wchar_t* name, int width, int height, bool face) {
  const std::wstring folder = MEET::CMeetClient::CacheFolderOf(meetingId) + L"pictures/";
  CreateFolderPath(folder.c_str());
  const std::wstring path = folder + name + L".png";
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, width, height);
  cairo_pattern_add_color_stop_rgb(sky, 0, face ? 0.85 : 0.96, face ? 0.78 : 0.72, face ? 0.70 : 0.30);
  cairo_pattern_add_color_stop_rgb(sky, 1, face ? 0.55 : 0.86, face ? 0.62 : 0.33, face ? 0.72 : 0.22);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  if (face) {
    cairo_set_source_rgb(cr, 0.96, 0.88, 0.80);
    cairo_arc(cr, width / 2.0, height * 0.42, width * 0.22, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.25, 0.32, 0.45);
    cairo_arc(cr, width / 2.0, height * 1.05, width * 0.42, M_PI, 2 * M_PI);
    cairo_fill(cr);
  } else {
    // A triangle with its angles marked, the lesson's subject.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 6);
    cairo_move_to(cr, width * 0.2, height * 0.8);
    cairo_line_to(cr, width * 0.8, height * 0.8);
    cairo_line_to(cr, width * 0.45, height * 0.2);
    cairo_close_path(cr);
    cairo_stroke(cr);
    cairo_arc(cr, width * 0.2, height * 0.8, 22, -M_PI / 3, 0);
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  cairo_surface_write_to_png(surface, Platform::WideToUtf8(path).c_str());
  cairo_surface_destroy(surface);
  return path;
}

}  // namespace

UI::ClassInfoT<UI::UiData> SampleLesson(int meetingId, bool pictures) {
  UI::ClassInfoT<UI::UiData> info;
  info.meet_id = meetingId;
  info.class_title = L"Angles of a triangle";
  info.class_descp =
      L"Why the angles of every triangle add up to 180 degrees: we measure, fold and prove it together, then "
      L"solve ten problems in pairs.";
  info.start_time = L"2026-03-02T09:30:00";
  info.duration = 45;
  info.bigcoursetypename = L"Mathematics";
  info.smallcoursetypename = L"Geometry";
  info.teacher_name = L"Ann Lee";
  if (pictures) {
    info.lesson_cover = DrawPicture(meetingId, L"cover", 320, 180, false);
    info.teacher_picture = DrawPicture(meetingId, L"teacher", 96, 96, true);
  }
  return info;
}

}  // namespace Gallery
