#pragma once

// The database engine in one include.
#include "ChannelSink.h"
#include "Database.h"
#include "EngineSettings.h"
#include "FileCache.h"
#include "RecordWriter.h"
#include "Search.h"
#include "ServerPath.h"
