/* A library of our own that stands where the vendor's capture SDK ships: the editor module only
 * loads and releases that library and calls nothing in it, so a file that loads is all it needs. */

__attribute__((visibility("default"))) const char* kelvimo_ws_sdk_substitute_name(void)
{
	return "kelvimo_ws_sdk substitute";
}
