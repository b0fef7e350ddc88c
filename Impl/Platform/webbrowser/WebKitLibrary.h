// WebKit is loaded when the first browser is made, not with the program: a process that never
// shows a page does not map WebKit and the hundred libraries under it at start-up. The area's
// code calls WebKit through this table of the functions it uses.
#pragma once

#include <webkit2/webkit2.h>

namespace Platform {
namespace web {

#define TESSEL_WEBKIT_FUNCTIONS(X) \
  X(webkit_web_view_get_type) \
  X(jsc_value_is_array) \
  X(jsc_value_is_object) \
  X(jsc_value_is_string) \
  X(jsc_value_object_get_property) \
  X(jsc_value_object_get_property_at_index) \
  X(jsc_value_object_has_property) \
  X(jsc_value_to_boolean) \
  X(jsc_value_to_double) \
  X(jsc_value_to_int32) \
  X(jsc_value_to_string) \
  X(webkit_hit_test_result_context_is_link) \
  X(webkit_hit_test_result_get_link_uri) \
  X(webkit_javascript_result_get_js_value) \
  X(webkit_navigation_action_get_request) \
  X(webkit_navigation_policy_decision_get_navigation_action) \
  X(webkit_network_proxy_settings_free) \
  X(webkit_network_proxy_settings_new) \
  X(webkit_policy_decision_ignore) \
  X(webkit_response_policy_decision_get_request) \
  X(webkit_response_policy_decision_is_main_frame_main_resource) \
  X(webkit_settings_new) \
  X(webkit_settings_set_enable_javascript) \
  X(webkit_settings_set_hardware_acceleration_policy) \
  X(webkit_settings_set_javascript_can_open_windows_automatically) \
  X(webkit_uri_request_get_uri) \
  X(webkit_user_content_manager_add_script) \
  X(webkit_user_content_manager_new) \
  X(webkit_user_content_manager_register_script_message_handler_in_world) \
  X(webkit_user_content_manager_remove_script) \
  X(webkit_user_content_manager_unregister_script_message_handler_in_world) \
  X(webkit_user_script_new) \
  X(webkit_user_script_new_for_world) \
  X(webkit_user_script_unref) \
  X(webkit_web_context_get_website_data_manager) \
  X(webkit_web_context_new_ephemeral) \
  X(webkit_web_view_can_go_back) \
  X(webkit_web_view_can_go_forward) \
  X(webkit_web_view_evaluate_javascript) \
  X(webkit_web_view_evaluate_javascript_finish) \
  X(webkit_web_view_get_estimated_load_progress) \
  X(webkit_web_view_get_snapshot) \
  X(webkit_web_view_get_snapshot_finish) \
  X(webkit_web_view_get_title) \
  X(webkit_web_view_get_tls_info) \
  X(webkit_web_view_get_uri) \
  X(webkit_web_view_get_user_content_manager) \
  X(webkit_web_view_go_back) \
  X(webkit_web_view_go_forward) \
  X(webkit_web_view_is_loading) \
  X(webkit_web_view_load_uri) \
  X(webkit_web_view_new_with_related_view) \
  X(webkit_web_view_reload) \
  X(webkit_web_view_stop_loading) \
  X(webkit_website_data_manager_set_network_proxy_settings)

struct WebKitLibrary {
#define TESSEL_WEBKIT_POINTER(name) decltype(&::name) name = nullptr;
  TESSEL_WEBKIT_FUNCTIONS(TESSEL_WEBKIT_POINTER)
#undef TESSEL_WEBKIT_POINTER
};

// Loads WebKit and finds its functions, once; false (and a debug line) when either fails.
bool LoadWebKit();
// The table, once LoadWebKit succeeded.
const WebKitLibrary& WebKit();

}  // namespace web
}  // namespace Platform
