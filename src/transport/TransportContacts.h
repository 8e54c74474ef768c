#pragma once
// The transport mode's trigger components use the world kit's contact helpers (owner, tag tests,
// null-safe show / hide, per-level list look-ups).
#include "world/Contacts.h"
