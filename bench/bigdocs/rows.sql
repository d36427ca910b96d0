-- The rows of the big-document benchmark: three bills of one registration each (1,000, 10,000 and
-- 100,000 service lines under three visits) and three days of out-patient services for the daily
-- journal (1,000, 10,000 and 100,000 lines, a hundred per registration). Loaded into a database made
-- from the test template: bench_bigdocs does it, and so can psql -f for a service run by hand.
insert into profile_m (id, kdprofile, statusenabled, namaexternal, namalengkap, namapemerintahan, alamatlengkap,
    fixedphone, faksimile, website, kodepos, alamatemail, namakota)
values (21, 21, true, 'RS Bench', 'Rumah Sakit Umum Bench', 'Pemerintah Kota Bench', 'Jl. Ukur No. 30', '021-1', '021-2',
    'www.bench.test', '10000', 'bench@bench.test', 'Kota Bench');
insert into departemen_m (id, namadepartemen) values (16, 'Rawat Inap'), (18, 'Rawat Jalan');
insert into jeniskelamin_m (id, jeniskelamin, reportdisplay) values (1, 'Laki-laki', 'L');
insert into ruangan_m (id, kdprofile, namaruangan, objectdepartemenfk) values
    (1, 21, 'Poli Anak', 18), (2, 21, 'Poli Gigi', 18), (3, 21, 'Poli Mata', 18), (4, 21, 'Poli Penyakit Dalam', 18),
    (5, 21, 'IGD', 16), (6, 21, 'Radiologi', 16), (7, 21, 'Bangsal', 16);
insert into kamar_m (id, namakamar, objectruanganfk) values (1, 'Kamar 1', 7);
insert into kelas_m (id, namakelas) values (1, 'Kelas I');
insert into rekanan_m (id, namarekanan) values (1, 'Asuransi Bench');
insert into pegawai_m (id, kdprofile, namalengkap) values (1, 21, 'dr. Satu'), (2, 21, 'dr. Dua'), (3, 21, 'dr. Tiga');
insert into jenisproduk_m (id, jenisproduk) values (1, 'Konsultasi'), (2, 'Tindakan'), (3, 'Laboratorium'), (4, 'Obat');
insert into detailjenisproduk_m (id, detailjenisproduk, objectjenisprodukfk) values (1, 'a', 1), (2, 'b', 2), (3, 'c', 3), (4, 'd', 4);
insert into produk_m (id, kdprofile, namaproduk, objectdetailjenisprodukfk)
select n, 21, 'Layanan nomor ' || n, 1 + n % 4 from generate_series(1, 300) n;
insert into mapjurnalmanual (id, jpid, objectruanganfk, kdperkiraan, namaperkiraan, jenis) values
    (1, 1, 999, '41110010101', 'Pendt. Konsultasi', 'Pendapatan'), (2, 2, 999, '41110020101', 'Pendt. Tindakan', 'Pendapatan'),
    (3, 3, 999, '41110030101', 'Pendt. Laboratorium', 'Pendapatan'), (4, 4, 999, '41110040101', 'Pendt. Obat', 'Pendapatan');

-- The bills: registrations 2612300001 (1,000 lines), 2612300002 (10,000) and 2612300003 (100,000).
insert into pasien_m (id, kdprofile, nocm, namapasien, objectjeniskelaminfk)
select b, 21, lpad(b::text, 8, '0'), 'Pasien Tagihan ' || b, 1 from generate_series(1, 3) b;
insert into pasiendaftar_t (norec, kdprofile, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk, objectkelasfk,
    objectpegawaifk, objectrekananfk)
select 'bill-' || b, 21, '261230000' || b, timestamp '2026-12-20 08:00', b, 7, 1, 1, 1 from generate_series(1, 3) b;
insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk, objectkamarfk, objectpegawaifk)
select 'bill-' || b || '-' || v, 'bill-' || b, 4 + v, case when v = 3 then 1 end, v
from generate_series(1, 3) b, generate_series(1, 3) v;
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargajual, hargadiscount)
select 'bill-' || b || '-pp-' || n, 'bill-' || b || '-' || (1 + n % 3), 1 + n % 300,
       timestamp '2026-12-20 08:00' + n * interval '1 minute', 1 + n % 3, 12500 + (n % 40) * 2500,
       case when n % 5 <> 0 then 1000 end
from generate_series(1, 3) b, generate_series(1, (10 ^ (b + 2))::int) n;

-- The journals: out-patients of 2027-01-10 (1,000 lines), 2027-01-11 (10,000) and 2027-01-12 (100,000).
insert into pasien_m (id, nocm, namapasien)
select 100 + n, lpad((100 + n)::text, 8, '0'), 'Pasien Nomor ' || n from generate_series(1, 1110) n;
insert into pasiendaftar_t (norec, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk)
select 'pd' || n, '2701' || lpad(n::text, 6, '0'),
       timestamp '2027-01-10 07:00' + (case when n <= 10 then 0 when n <= 110 then 1 else 2 end) * interval '1 day'
           + (n % 600) * interval '1 minute',
       100 + n, 1 + n % 4
from generate_series(1, 1110) n;
insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk)
select 'apd' || n, 'pd' || n, 1 + n % 4 from generate_series(1, 1110) n;
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargajual, hargadiscount)
select 'pp' || r || '-' || k, 'apd' || r, 1 + (r * 7 + k) % 300,
       date_trunc('day', pd.tglregistrasi) + interval '8 hours' + (k % 600) * interval '1 minute',
       1 + k % 3, 10000 + (r * 100 + k) % 90000, case when k % 7 = 0 then 500 end
from generate_series(1, 1110) r, generate_series(1, 100) k, pasiendaftar_t pd
where pd.norec = 'pd' || r;
analyze pasien_m, pasiendaftar_t, antrianpasiendiperiksa_t, pelayananpasien_t, produk_m;
