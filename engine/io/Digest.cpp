/*
 * Computes the checksum with GLib and copies the text out before freeing GLib's buffer.
 */
#include "engine/io/Digest.h"

#include <glib.h>

namespace engine {

std::string sha256Hex(std::string_view bytes) {
    gchar* hex =
        g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
    std::string out = hex ? hex : "";
    g_free(hex);
    return out;
}

}  // namespace engine
