#pragma once

// The public C interface of the sound-file library, which is loaded at run time and never
// linked. Its own header is used when it is installed; otherwise the declarations below,
// which follow that interface, stand in for it.
#if __has_include(<sndfile.h>)
#include <sndfile.h>
#else
#include <cstdint>

extern "C" {
typedef struct sf_private_tag SNDFILE;
typedef int64_t sf_count_t;

struct SF_INFO
{
    sf_count_t frames;
    int samplerate;
    int channels;
    int format;
    int sections;
    int seekable;
};
typedef struct SF_INFO SF_INFO;

typedef sf_count_t (*sf_vio_get_filelen)(void* user_data);
typedef sf_count_t (*sf_vio_seek)(sf_count_t offset, int whence, void* user_data);
typedef sf_count_t (*sf_vio_read)(void* ptr, sf_count_t count, void* user_data);
typedef sf_count_t (*sf_vio_write)(const void* ptr, sf_count_t count, void* user_data);
typedef sf_count_t (*sf_vio_tell)(void* user_data);

struct SF_VIRTUAL_IO
{
    sf_vio_get_filelen get_filelen;
    sf_vio_seek seek;
    sf_vio_read read;
    sf_vio_write write;
    sf_vio_tell tell;
};
typedef struct SF_VIRTUAL_IO SF_VIRTUAL_IO;

typedef struct SF_CHUNK_INFO
{
    char id[64];
    unsigned id_size;
    unsigned datalen;
    void* data;
} SF_CHUNK_INFO;

typedef struct SF_CHUNK_ITERATOR SF_CHUNK_ITERATOR;

enum
{
    SFM_READ = 0x10,
    SFM_WRITE = 0x20,
    SFM_RDWR = 0x30
};

enum
{
    SF_FORMAT_WAV = 0x010000,
    SF_FORMAT_PCM_16 = 0x0002,
    SF_FORMAT_SUBMASK = 0x0000FFFF,
    SF_FORMAT_TYPEMASK = 0x0FFF0000
};
}
#endif
