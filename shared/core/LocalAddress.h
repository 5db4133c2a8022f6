#pragma once

#include <QString>

// The local host's IPv4 address in dotted form, or "" when none is found.
QString GetLocalIP();
