/* Pagewright: the report library's entry points (provisional declaration until the library lands). */
#ifndef PAGEWRIGHT_H
#define PAGEWRIGHT_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    const unsigned char* Bytes;
    int Size;
} PagewrightPicture;

void ZuReportN1(const char* FileName);
void ZuReportN2(const char* FileName, const PagewrightPicture* Images, int ImagesHigh);

#ifdef __cplusplus
}
#endif

#endif
