#pragma once

namespace engine {
class Library;
}

// The rate-us button and the rating dialog clip.
void registerEngagementClasses(engine::Library& library);
