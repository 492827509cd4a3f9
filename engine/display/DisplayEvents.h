#pragma once
// Event types of the display tree, with the texts listeners register for.

namespace engine::DisplayEvents {

inline constexpr const char* ADDED = "added";                          // bubbles, to the child just added
inline constexpr const char* REMOVED = "removed";                      // bubbles, to the child about to leave
inline constexpr const char* ADDED_TO_STAGE = "addedToStage";          // to every object of a subtree joining the stage
inline constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";  // to every object of a subtree leaving it
inline constexpr const char* ENTER_FRAME = "enterFrame";               // every tick, on or off the display list

}  // namespace engine::DisplayEvents
