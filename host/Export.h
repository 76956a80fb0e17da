#pragma once

// HOST_API marks what the client's libraries supply, INDEXDATA_API what this library supplies.

#ifdef _WIN32
#ifdef INDEXDATA_BUILDING_HOST
#define HOST_API __declspec(dllexport)
#else
#define HOST_API __declspec(dllimport)
#endif
#ifdef INDEXDATA_BUILDING
#define INDEXDATA_API __declspec(dllexport)
#else
#define INDEXDATA_API __declspec(dllimport)
#endif
#else
#define HOST_API __attribute__((visibility("default")))
#define INDEXDATA_API __attribute__((visibility("default")))
#endif
