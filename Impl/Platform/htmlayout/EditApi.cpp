#include <string>

#include "Platform/htmlayout/Controls.h"
#include "Platform/htmlayout/Edit.h"
#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/htmlayout/Layout.h"

using Platform::Html::Builtin;
using Platform::Html::Node;

namespace {

HLDOM_RESULT CaretPosition(Node* edit, TEXT_EDIT_CARET_POSITION_PARAMS* out) {
  const std::vector<Platform::Html::CaretStop> stops = edit->engine()->CaretStops(edit);
  if (stops.empty()) return HLDOM_OPERATION_FAILED;
  const Platform::Html::CaretStop& at = stops[std::min(edit->caret, stops.size() - 1)];
  out->left = at.x;
  out->top = at.top;
  out->width = 1;
  out->height = at.bottom - at.top;
  return HLDOM_OK;
}

}  // namespace

HLDOM_RESULT HTMLayoutCallBehaviorMethod(HELEMENT he, METHOD_PARAMS* params) {
  Node* edit = static_cast<Node*>(he);
  if (!edit || edit->dead()) return HLDOM_INVALID_HANDLE;
  if (!params) return HLDOM_INVALID_PARAMETER;
  if (!edit->engine()) return HLDOM_PASSIVE_HANDLE;
  if (Platform::Html::BuiltinKind(edit->engine(), edit) != Builtin::kEdit) return HLDOM_OPERATION_FAILED;
  switch (params->methodID) {
    case TEXT_EDIT_GET_SELECTION: {
      auto* selection = static_cast<TEXT_EDIT_SELECTION_PARAMS*>(params);
      size_t start = 0, end = 0;
      Platform::Html::EditSelection(edit, &start, &end);
      selection->selection_start = static_cast<UINT>(edit->caret == end ? start : end);
      selection->selection_end = static_cast<UINT>(edit->caret == end ? end : start);
      return HLDOM_OK;
    }
    case TEXT_EDIT_SET_SELECTION: {
      auto* selection = static_cast<TEXT_EDIT_SELECTION_PARAMS*>(params);
      Platform::Html::SetEditSelection(edit, selection->selection_start, selection->selection_end);
      edit->engine()->KeepCaretInView(edit);
      return HLDOM_OK;
    }
    case TEXT_EDIT_REPLACE_SELECTION: {
      auto* replace = static_cast<TEXT_EDIT_REPLACE_SELECTION_PARAMS*>(params);
      if (!replace->text && replace->text_length) return HLDOM_INVALID_PARAMETER;
      Platform::Html::ReplaceEditSelection(edit, std::wstring(replace->text ? replace->text : L"", replace->text_length));
      if (!edit->dead()) edit->engine()->KeepCaretInView(edit);
      return HLDOM_OK;
    }
    case TEXT_EDIT_GET_SELECTION_TEXT: {
      static thread_local std::wstring text;
      auto* out = static_cast<TEXT_EDIT_REPLACE_SELECTION_PARAMS*>(params);
      text = Platform::Html::EditSelectionText(edit);
      out->text = text.c_str();
      out->text_length = static_cast<UINT>(text.size());
      return HLDOM_OK;
    }
    case TEXT_EDIT_GET_CARET_POSITION:
      return CaretPosition(edit, static_cast<TEXT_EDIT_CARET_POSITION_PARAMS*>(params));
    default:
      return HLDOM_OPERATION_FAILED;
  }
}
