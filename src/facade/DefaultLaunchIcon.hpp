#pragma once

namespace tarvo::facade {

// The icon of the default launch configuration of minimal screens: a 258 × 51 RGBA PNG of our
// own (the name on a dark blue bar), as bare standard base64 text.
inline constexpr const char* kDefaultLaunchIcon64 =
    "iVBORw0KGgoAAAANSUhEUgAAAQIAAAAzCAYAAAB8HgbsAAABoklEQVR42u3dyw3CQAwFwC2CIiiAuiiHdkHihBCHBCXrl3hW"
    "etdgjHcUKR/GWLkut/tTRLIztl6aKtIYBs0TaQ6Chok0x0CjRJpjoEEizTHQGBEYgECkOwSdvviMVV1nYp/2qinpeCm/3d8Y"
    "gAAEIAABCEAAAhCAAAQgaA9B2YZ8XEEAAhAEQPDGYNamX5rkM4ejfNYWx1PTuXAqh2ANAkkYgEBNICgCIAkEEKgJBAEIVGMA"
    "AjWBIASBSgxAoCYQgAAEagJBEgJVGIBATSAIQ6ACAxCoCQQgAIGaQAACEKgJBCAIgKD6Fl+3GIMABCAAAQgyEZiNAQhAAAJn"
    "BCAAAQhAAAIQgAAErhosPoY+gQAEBlyfQAACA65PIPCsgQHXJxB4+tCA6xMIQGDAD9W7TlcyvKEIBCAAgXcWggAEIPAWYxCA"
    "AASpEKzFIAEBEIAABLM2WtCmB8G5BrxqM21xe3bVvLf770MQgAAEPxAAAQhAAAIQgAAEIAABCEAAgo9l84v0y/hemiICAhiI"
    "QAAGIhCAgQgEYCACASCIAAAMIt03/gtgMo+Zv5ycKgAAAABJRU5ErkJggg==";

}  // namespace tarvo::facade
