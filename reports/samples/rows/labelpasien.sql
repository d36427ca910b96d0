-- The registration desk's first patient of 19 December 2026 (40-registration.sql).
select pd.noregistrasi, ps.nocm, ps.namapasien, ps.tgllahir
from pasiendaftar_t pd
join pasien_m ps on ps.id = pd.nocmfk
where pd.noregistrasi = '1112190001'
