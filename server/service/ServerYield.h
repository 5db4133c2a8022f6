#pragma once

// Waits up to ms milliseconds for events (at least one pass), without
// spinning; used where a handler waits for more input to arrive.
void ServerWaitForEvents(int ms);
