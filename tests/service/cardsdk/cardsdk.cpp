// The version function of a card-printer vendor library, for the service's tests.
extern "C" {
#if defined(CARDSDK_ZBRGraphics)
void ZBRGDIGetSDKVer(int *major, int *minor, int *engLevel)
{
    *major = 1;
    *minor = 2;
    *engLevel = 3;
}
#else
void ZBRPRNGetSDKVer(int *major, int *minor, int *engLevel)
{
    *major = 0;
    *minor = 0;
    *engLevel = 0;
}
#endif
}
